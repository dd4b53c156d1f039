/*
 * Works out how long duties last from their start dates alone, since a duty runs until the next
 * one starts. Both queries therefore rely on the roster being in date order. Stored dates may be
 * impossible ones, so they are checked before any day arithmetic.
 */
#include "schedule/duty_periods.h"

#include "schedule/day_number.h"
#include "sys/calendar_date.h"

namespace schedule {

roster::DutyDate toDutyDate(const sys::Date& date) {
    return roster::DutyDate{date.day, date.month, date.year};
}

sys::Date toDate(const roster::DutyDate& date) {
    return sys::Date{date.Year, date.Month, date.Day};
}

bool isRealDate(const roster::DutyDate& date) {
    return sys::isRealDate(toDate(date));
}

std::optional<sys::Date> lastDayInForce(const roster::DutyCollection& duties, std::size_t index) {
    if (index + 1 >= duties.count()) return std::nullopt;
    const roster::DutyDate start = duties.dateAt(index);
    const roster::DutyDate next = duties.dateAt(index + 1);
    if (!isRealDate(start) || !isRealDate(next)) return std::nullopt;
    // With the next start on 01.03.2027 this gives 28.02.2027, or the 29th in a leap year.
    return addDays(toDate(next), -1);
}

DutyRange dutiesInForceBetween(const roster::DutyCollection& duties, const std::optional<sys::Date>& from,
                               const std::optional<sys::Date>& to) {
    DutyRange range{0, duties.count()};
    if (from) {
        std::size_t index = 0;
        // When the date is not found, index is used as the place where it would stand. With starts
        // on the 1st, 8th and 15th, from the 10th gives index 2 and first 1, the duty of the 8th.
        const bool found = duties.searchDate(toDutyDate(*from), index);
        // The duty that started last before `from` is still in force on it.
        range.first = found || index == 0 ? index : index - 1;
    }
    if (to) {
        std::size_t index = 0;
        const bool found = duties.searchDate(toDutyDate(*to), index);
        // The end is exclusive, so a duty starting on `to` itself needs the extra one.
        range.end = found ? index + 1 : index;
    }
    // Dates given in reverse order could put the end before the start; the range is then made
    // empty.
    if (range.end < range.first) range.end = range.first;
    return range;
}

}  // namespace schedule
