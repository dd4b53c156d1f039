/*
 * Turns the roster's records into dated duties with UTF-8 lines, and finds which of them cover a
 * day or a range. publishedDuties builds the list and links each duty to the start of the one
 * after it; the look-ups then read that list. Order matters: dutyInForceOn searches by halves, so
 * the starts must not go backwards, and nothing here sorts them.
 */
#include "publish/published_duty.h"

#include <algorithm>

#include "pharmacies/own_duty_marker.h"
#include "sys/calendar_date.h"
#include "text/cp852.h"

namespace publish {

using namespace std::chrono;

std::optional<Day> toDay(const roster::DutyDate& date) {
    // The bounds come before the chrono types are built, because those hold only small numbers and
    // could turn a wild value into a plausible one. ok() then refuses days such as 31 April.
    if (date.Year < -32767 || date.Year > 32767 || date.Month < 1 || date.Month > 12 || date.Day < 1)
        return std::nullopt;
    year_month_day ymd{year{date.Year}, month{static_cast<unsigned>(date.Month)},
                       std::chrono::day{static_cast<unsigned>(date.Day)}};
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd};
}

// Unlike the overload above this checks nothing, so the date must exist: 31 April would silently
// become 1 May.
Day toDay(sys::Date date) {
    return sys_days{year_month_day{year{date.year}, month{static_cast<unsigned>(date.month)},
                                   std::chrono::day{static_cast<unsigned>(date.day)}}};
}

sys::Date toDate(Day d) {
    year_month_day ymd{d};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::string dateText(Day d) {
    return sys::formatDate(toDate(d));
}

std::string_view weekdayName(Day d) {
    static constexpr std::array<std::string_view, 7> kNames = {"niedziela", "poniedziałek", "wtorek", "środa",
                                                               "czwartek",  "piątek",       "sobota"};
    // c_encoding counts from Sunday as 0, which is why the table starts with "niedziela".
    return kNames[weekday{d}.c_encoding()];
}

std::string_view monthName(int m) {
    static constexpr std::array<std::string_view, 12> kNames = {
        "styczeń", "luty",     "marzec",   "kwiecień",    "maj",      "czerwiec",
        "lipiec",  "sierpień", "wrzesień", "październik", "listopad", "grudzień"};
    if (m < 1 || m > 12) return {};
    return kNames[static_cast<std::size_t>(m - 1)];
}

bool isWeekend(Day d) {
    weekday w{d};
    return w == Saturday || w == Sunday;
}

std::string lineText(std::string_view cp852) {
    // Only trailing spaces go, so indented text keeps its place. A line of spaces becomes empty,
    // which is what shownLines tests for.
    std::size_t end = cp852.find_last_not_of(' ');
    return text::cp852ToUtf8(end == std::string_view::npos ? std::string_view{} : cp852.substr(0, end + 1));
}

std::string joinedLines(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty()) out += separator;
        out += line;
    }
    return out;
}

std::vector<std::string> PublishedDuty::shownLines() const {
    std::vector<std::string> shown;
    for (const std::string& line : lines)
        if (!line.empty()) shown.push_back(line);
    return shown;
}

std::vector<PublishedDuty> publishedDuties(const roster::DutyCollection& duties,
                                           const std::vector<std::string>& ownDutyCp852) {
    std::array<std::string, roster::kLineCount> ownLines;
    bool ownText = false;
    // Lines beyond what a duty can hold are ignored, and missing ones stay empty.
    for (std::size_t l = 0; l < ownDutyCp852.size() && l < ownLines.size(); ++l) {
        ownLines[l] = lineText(ownDutyCp852[l]);
        ownText = ownText || !ownLines[l].empty();
    }
    std::vector<PublishedDuty> out;
    out.reserve(duties.count());
    for (std::size_t i = 0; i < duties.count(); ++i) {
        const roster::DutyRecord record = duties.record(i);
        std::optional<Day> start = toDay(record.date());
        // A record without a real date is skipped, so the duty before it is linked to the next
        // valid one.
        if (!start) continue;
        PublishedDuty duty;
        duty.start = *start;
        for (std::size_t l = 0; l < roster::kLineCount; ++l) duty.lines[l] = lineText(record.line(l).text());
        duty.ownDuty = pharmacies::isOwnDutyMarker(record.Line1.text());
        // When the own-duty text is blank the roster's own lines stay, so the duty is not shown
        // empty.
        if (duty.ownDuty && ownText) duty.lines = ownLines;
        // The link is set on the previous duty once its successor is known; the last duty gets
        // none here.
        if (!out.empty()) out.back().next = duty.start;
        out.push_back(std::move(duty));
    }
    return out;
}

std::optional<std::size_t> dutyInForceOn(const std::vector<PublishedDuty>& duties, Day d) {
    // This finds the first duty starting after the day, so the one before it is in force. With
    // starts on 1, 8 and 15 March, 10 March finds the 15th and gives index 1. A day before the
    // first start has no duty, and of two equal starts the later entry wins.
    auto after = std::upper_bound(duties.begin(), duties.end(), d,
                                  [](Day day, const PublishedDuty& duty) { return day < duty.start; });
    if (after == duties.begin()) return std::nullopt;
    return static_cast<std::size_t>(after - duties.begin() - 1);
}

std::vector<PublishedDuty> dutiesOverlapping(const std::vector<PublishedDuty>& duties, Day from, Day to) {
    std::vector<PublishedDuty> out;
    // Both ends count, so a duty that ends on the first day or starts on the last is included.
    for (const PublishedDuty& duty : duties)
        if (duty.start <= to && duty.lastDay() >= from) out.push_back(duty);
    return out;
}

}  // namespace publish
