#include "publish/publish_outputs.h"

#include <charconv>
#include <cstdio>

#include "publish/door_notice.h"
#include "publish/polish_holiday_names.h"
#include "publish/schedule_html.h"
#include "publish/schedule_pdf.h"
#include "text/cp852.h"
#include "text/plural.h"

namespace publish {

using namespace std::chrono;

namespace {

// The whole text must be read, so "3a" gives none. A minus sign does get through from_chars;
// parseMonth refuses it by its lower bounds.
std::optional<int> number(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

sys::Error failure(std::string_view utf8) {
    return sys::Error{0, text::utf8ToCp852(utf8)};
}

}  // namespace

DayRange monthRange(int m, int y) {
    const year_month ym{year{y}, month{static_cast<unsigned>(m)}};
    // ym / last follows leap years: February 2028 ends on the 29th. The month must already be 1 to
    // 12.
    return {sys_days{ym / 1}, sys_days{ym / last}};
}

std::optional<DayRange> parseMonth(std::string_view text) {
    std::optional<int> m, y;
    // M.RRRR, MM.RRRR or RRRR-MM: the forms the manual page and --help give.
    if (auto dot = text.find('.'); dot != std::string_view::npos) {
        if (dot < 1 || dot > 2 || text.size() - dot - 1 != 4) return std::nullopt;
        m = number(text.substr(0, dot));
        y = number(text.substr(dot + 1));
    } else if (auto dash = text.find('-'); dash == 4 && text.size() == 7) {
        y = number(text.substr(0, 4));
        m = number(text.substr(5));
    }
    if (!m || !y || *m < 1 || *m > 12 || *y < 1) return std::nullopt;
    return monthRange(*m, *y);
}

sys::Result<DayRange> scheduleRange(const std::vector<PublishedDuty>& duties, std::optional<Day> from,
                                    std::optional<Day> to) {
    if ((!from || !to) && duties.empty())
        return failure("w pliku nie ma dyżurów, a zakres dat nie jest podany");
    DayRange range{from ? *from : duties.front().start, to ? *to : duties.back().last};
    if (!to && range.to < range.from) range.to = range.from;
    if (!from && range.from > range.to) range.from = range.to;
    if (range.to < range.from) return failure("początek zakresu jest późniejszy niż jego koniec");
    if (range.to - range.from >= days{366 * kLongestScheduleYears})
        return failure("zakres dłuższy niż " + std::to_string(kLongestScheduleYears) + " lat");
    if (auto outside = outsideDateRange(range.from, range.to)) return *outside;
    return range;
}

sys::Result<std::string> schedulePdf(const std::vector<PublishedDuty>& duties, DayRange range,
                                     const PharmacyFacts& facts) {
    if (auto outside = outsideDateRange(range.from, range.to)) return *outside;
    return renderSchedulePdf(makeSchedule(duties, range.from, range.to, polishHolidayNames(), facts));
}

sys::Result<std::string> scheduleHtml(const std::vector<PublishedDuty>& duties, DayRange range,
                                      const PharmacyFacts& facts) {
    if (auto outside = outsideDateRange(range.from, range.to)) return *outside;
    return renderScheduleHtml(makeSchedule(duties, range.from, range.to, polishHolidayNames(), facts));
}

sys::Result<DoorNoticeFile> doorNoticePdf(const roster::DutyCollection& duties,
                                          const std::vector<std::string>& ownDutyCp852, Day day,
                                          const PharmacyFacts& facts) {
    auto notice = doorNoticeFor(duties, ownDutyCp852, day, facts);
    if (!notice) return notice.error();
    auto drawn = drawDoorNotice(*notice);
    if (!drawn) return drawn.error();
    return DoorNoticeFile{std::move(drawn->pdf),
                          "ogłoszenie o dyżurze " + periodText(notice->inForce.from, notice->inForce.to),
                          missingDetails(*notice, drawn->nextDutiesShown)};
}

std::string scheduleFileName(DayRange range) {
    const sys::Date from = toDate(range.from);
    char buffer[64];
    // Only an exact whole month gets the short name: 1 to 31 March 2027 gives
    // "grafik-2027-03.pdf", while 1 to 30 March gets both dates.
    if (range.from == monthRange(from.month, from.year).from &&
        range.to == monthRange(from.month, from.year).to) {
        std::snprintf(buffer, sizeof buffer, "grafik-%04d-%02d.pdf", from.year, from.month);
    } else {
        const sys::Date to = toDate(range.to);
        std::snprintf(buffer, sizeof buffer, "grafik-%04d-%02d-%02d-%04d-%02d-%02d.pdf", from.year,
                      from.month, from.day, to.year, to.month, to.day);
    }
    return buffer;
}

std::string noticeFileName(Day day) {
    const sys::Date date = toDate(day);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "ogloszenie-%04d-%02d-%02d.pdf", date.year, date.month, date.day);
    return buffer;
}

}  // namespace publish
