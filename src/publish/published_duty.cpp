#include "publish/published_duty.h"

#include <algorithm>
#include <cerrno>

#include "pharmacies/own_duty_marker.h"
#include "sys/calendar_date.h"
#include "text/cp852.h"

namespace publish {

using namespace std::chrono;

std::string dateText(Day d) {
    return sys::formatDate(toDate(d));
}

std::optional<sys::Error> outsideDateRange(Day from, Day to) {
    for (Day d : {from, to})
        if (!sys::inDateRange(toDate(d)))
            return sys::Error{EINVAL, text::utf8ToCp852(sys::dateOutOfRange(toDate(d)))};
    return std::nullopt;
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

PublishedDutyCursor::PublishedDutyCursor(const roster::DutyCollection& duties,
                                         const std::vector<std::string>& ownDutyCp852, std::size_t first,
                                         std::size_t end)
    : duties_(duties), index_(first), end_(std::min(end, duties.count())) {
    for (std::size_t l = 0; l < ownDutyCp852.size() && l < ownLines_.size(); ++l) {
        ownLines_[l] = lineText(ownDutyCp852[l]);
        ownText_ = ownText_ || !ownLines_[l].empty();
    }
    index_ = schedule::realDutyFrom(duties_, index_);
}

bool PublishedDutyCursor::next(PublishedDuty& duty) {
    if (index_ >= end_) return false;
    const roster::DutyRecord record = duties_.record(index_);
    duty.start = *toDay(record.date());
    for (std::size_t l = 0; l < roster::kLineCount; ++l) duty.lines[l] = lineText(record.line(l).text());
    duty.ownDuty = pharmacies::isOwnDutyMarker(record.Line1.text());
    if (duty.ownDuty && ownText_) duty.lines = ownLines_;
    const std::size_t start = index_;
    // The next real duty ends this one, within the range or past it.
    index_ = schedule::realDutyFrom(duties_, index_ + 1);
    duty.last = schedule::dutyPeriod(duties_, start, index_).last;
    return true;
}

std::vector<PublishedDuty> publishedDuties(const roster::DutyCollection& duties,
                                           const std::vector<std::string>& ownDutyCp852) {
    std::vector<PublishedDuty> out;
    out.reserve(duties.count());
    PublishedDutyCursor cursor(duties, ownDutyCp852);
    for (PublishedDuty duty; cursor.next(duty);) out.push_back(duty);
    return out;
}

std::vector<PublishedDuty> publishedDutiesBetween(const roster::DutyCollection& duties,
                                                  const std::vector<std::string>& ownDutyCp852, Day from,
                                                  Day to, std::size_t after) {
    const std::size_t index = schedule::dutiesInForceBetween(duties, toDate(from), toDate(to)).first;
    std::vector<PublishedDuty> out;
    PublishedDutyCursor cursor(duties, ownDutyCp852, index);
    for (PublishedDuty duty; cursor.next(duty);) {
        if (duty.start > to) {
            if (after == 0) break;
            --after;
        }
        out.push_back(duty);
    }
    return out;
}

std::vector<PublishedDuty> publishedEnds(const roster::DutyCollection& duties,
                                         const std::vector<std::string>& ownDutyCp852) {
    std::vector<PublishedDuty> out;
    PublishedDuty duty;
    if (PublishedDutyCursor first(duties, ownDutyCp852); first.next(duty)) out.push_back(duty);
    const std::optional<schedule::DutyPeriod> last = schedule::lastDutyPeriod(duties);
    if (last && !out.empty() && out.front().start != last->first) {
        PublishedDutyCursor lastOne(duties, ownDutyCp852, last->index);
        if (lastOne.next(duty)) out.push_back(duty);
    }
    return out;
}

}  // namespace publish
