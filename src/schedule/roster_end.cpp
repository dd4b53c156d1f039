#include "schedule/roster_end.h"

#include "schedule/duty_periods.h"
#include "sys/calendar_date.h"

namespace schedule {

std::optional<RosterEnd> rosterEndOn(const roster::DutyCollection& duties, const sys::Date& today) {
    // A single duty has no rhythm to tell its end by: a pharmacy may keep one duty (its own-duty text)
    // on the board for good.
    const std::size_t first = realDutyFrom(duties, 0);
    if (first >= duties.count() || realDutyFrom(duties, first + 1) >= duties.count()) return std::nullopt;
    const std::optional<DutyPeriod> last = lastDutyPeriod(duties);
    if (!last) return std::nullopt;
    const Day day = toDay(today);
    if (day > last->last) return RosterEnd{RosterEnd::Kind::Ended, toDate(last->last)};
    if ((last->last - day).count() < kRosterEndWarningDays)
        return RosterEnd{RosterEnd::Kind::EndsSoon, toDate(last->last)};
    return std::nullopt;
}

std::string rosterEndText(const RosterEnd& end) {
    const std::string date = sys::formatDate(end.lastDay);
    if (end.kind == RosterEnd::Kind::Ended)
        return "Lista dyżurów skończyła się " + date + ": brak dyżuru w mocy, pilnie dopisz następne dyżury";
    return "Lista dyżurów kończy się " + date + ": dopisz następne dyżury";
}

}  // namespace schedule
