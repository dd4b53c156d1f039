#pragma once

#include "sys/clock.h"

namespace schedule {

// Calendar arithmetic over the Gregorian calendar: a date as a running day number (0 = 1 January 1970),
// so that stepping by days crosses month ends, leap days and year ends without special cases.
int dayNumber(const sys::Date& date);
sys::Date dateOfDayNumber(int number);

sys::Date addDays(const sys::Date& date, int days);

// 0 = Monday ... 6 = Sunday.
int weekday(const sys::Date& date);
inline constexpr int kSaturday = 5;
inline constexpr int kSunday = 6;

inline bool sameDate(const sys::Date& a, const sys::Date& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace schedule
