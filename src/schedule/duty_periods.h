#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

#include "roster/duty_collection.h"
#include "roster/duty_record.h"
#include "sys/clock.h"

namespace schedule {

// A day of the calendar as std::chrono counts it, so stepping by days crosses month and year ends.
using Day = std::chrono::sys_days;

// A roster date as a calendar day; none for a date no calendar has (day 0, 31 April, month 13): the
// roster stores dates as typed, unchecked.
std::optional<Day> toDay(const roster::DutyDate& date);
// A date that is a real day (sys::isRealDate).
Day toDay(const sys::Date& date);
sys::Date toDate(Day day);
roster::DutyDate toDutyDate(const sys::Date& date);
sys::Date toDate(const roster::DutyDate& date);
// A start date that names a day of the calendar.
bool isRealDate(const roster::DutyDate& date);

// The roster's period: the gap between the starts of two duties after each other that occurs most often
// (the shorter of equally frequent ones), so a day for a daily roster and a week for a weekly one; one
// day when the roster has fewer than two duties. Duties with impossible dates are not counted. One pass
// over the roster.
std::chrono::days rosterPeriod(const roster::DutyCollection& duties);

// The days a duty is in force: from its start to the day before the next duty with a real date.
// Nothing follows the roster's last duty, so wherever an end must be shown it lasts one period of the
// roster, though never past the last year the program publishes; the board keeps showing it until
// another duty is sent.
struct DutyPeriod {
    std::size_t index = 0;  // the duty's place in the roster
    Day first;
    Day last;
    bool lastOfRoster = false;  // no duty follows: `last` is the one period of the roster
};

// The index of the first duty from `index` on whose date is a real day; count() when there is none.
std::size_t realDutyFrom(const roster::DutyCollection& duties, std::size_t index);

// The period of the duty at index; none when its date is no day of the calendar (such a duty is never
// in force, and does not end the one before it).
std::optional<DutyPeriod> dutyPeriod(const roster::DutyCollection& duties, std::size_t index);
// The same for a walk that knows the next real duty already: index is a real duty and next is
// realDutyFrom(duties, index + 1).
DutyPeriod dutyPeriod(const roster::DutyCollection& duties, std::size_t index, std::size_t next);

// The period of the roster's last duty with a real date, which says until when the roster has duties;
// none when it has no such duty.
std::optional<DutyPeriod> lastDutyPeriod(const roster::DutyCollection& duties);

// The index of the duty in force on the day: the last one with a real date starting on it or before,
// while its period lasts. None before the first duty and after the last one's period.
std::optional<std::size_t> dutyInForceOn(const roster::DutyCollection& duties, Day day);

// Duties [first, end) of the roster.
struct DutyRange {
    std::size_t first = 0;
    std::size_t end = 0;
    bool empty() const { return first >= end; }
    std::size_t size() const { return empty() ? 0 : end - first; }
};

// The duties in force on some day from `from` to `to` (either end may be open): the one in force on
// `from` (dutyInForceOn) and every one starting after it up to `to`. Duties with impossible dates
// between them are in the range, as a listing of the roster shows them.
DutyRange dutiesInForceBetween(const roster::DutyCollection& duties, const std::optional<sys::Date>& from,
                               const std::optional<sys::Date>& to);

}  // namespace schedule
