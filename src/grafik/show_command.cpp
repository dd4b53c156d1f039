#include <string>

#include "grafik/commands.h"
#include "grafik/exit_codes.h"
#include "schedule/change_text.h"
#include "schedule/duty_periods.h"
#include "sys/calendar_date.h"
#include "text/cp852.h"

namespace grafik {

namespace {

// The end shown for a duty whose date is no day of the calendar, which is never in force.
constexpr std::string_view kNoEnd = "..........";

std::string dutyDateText(const roster::DutyDate& date) {
    return sys::formatDate(schedule::toDate(date));
}

// The lines of a duty for one row of text: the ones with something in them, blanks at their ends dropped.
std::string linesText(const roster::DutyRecord& duty) {
    return text::cp852ToUtf8(schedule::dutyLinesText(duty));
}

}  // namespace

std::optional<Failure> rangeOptions(const Tool& tool, std::optional<sys::Date>& from,
                                    std::optional<sys::Date>& to) {
    if (auto failure = tool.dateOption("--od", from)) return failure;
    if (auto failure = tool.dateOption("--do", to)) return failure;
    if (from && to && schedule::toDay(*from) > schedule::toDay(*to))
        return Failure{kExitUsage, "data --od " + sys::formatDate(*from) + " jest późniejsza niż --do " +
                                       sys::formatDate(*to)};
    return std::nullopt;
}

int runShow(Tool& tool) {
    std::optional<sys::Date> from, to;
    if (auto failure = rangeOptions(tool, from, to)) return tool.fail(*failure);
    roster::DutyCollection duties;
    if (auto failure = tool.loadRoster(duties, false)) return tool.fail(*failure);
    const schedule::DutyRange range = schedule::dutiesInForceBetween(duties, from, to);
    for (std::size_t i = range.first; i < range.end; ++i) {
        const auto duty = duties.at(i);
        const auto period = schedule::dutyPeriod(duties, i);
        tool.out << dutyDateText(duty->date()) << "  "
                 << (period ? sys::formatDate(schedule::toDate(period->last)) : std::string(kNoEnd)) << "  "
                 << linesText(*duty) << "\n";
    }
    return kExitOk;
}

}  // namespace grafik
