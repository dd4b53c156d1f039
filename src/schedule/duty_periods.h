#pragma once

#include <cstddef>
#include <optional>

#include "roster/duty_collection.h"
#include "roster/duty_record.h"
#include "sys/clock.h"

namespace schedule {

roster::DutyDate toDutyDate(const sys::Date& date);
sys::Date toDate(const roster::DutyDate& date);
// A start date that names a day of the calendar (duty dates are never validated when stored).
bool isRealDate(const roster::DutyDate& date);

// The last day a duty is in force: the day before the next duty starts. None for the last duty, and
// where either start date is no day of the calendar.
std::optional<sys::Date> lastDayInForce(const roster::DutyCollection& duties, std::size_t index);

// Duties [first, end) of the roster.
struct DutyRange {
    std::size_t first = 0;
    std::size_t end = 0;
    bool empty() const { return first >= end; }
    std::size_t size() const { return empty() ? 0 : end - first; }
};

// The duties in force on some day from `from` to `to` (either end may be open): the one in force on
// `from` and every one starting up to `to`.
DutyRange dutiesInForceBetween(const roster::DutyCollection& duties, const std::optional<sys::Date>& from,
                               const std::optional<sys::Date>& to);

}  // namespace schedule
