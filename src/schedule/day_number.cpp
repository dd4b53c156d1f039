#include "schedule/day_number.h"

namespace schedule {

// The era-based conversion: 400-year eras of 146097 days, years counted from March so that the leap day
// falls at the end of a year.
int dayNumber(const sys::Date& date) {
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int m = date.month;
    const int dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

sys::Date dateOfDayNumber(int number) {
    const int z = number + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = z - era * 146097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int month = mp < 10 ? mp + 3 : mp - 9;
    const int year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return sys::Date{year, month, day};
}

sys::Date addDays(const sys::Date& date, int days) {
    return dateOfDayNumber(dayNumber(date) + days);
}

int weekday(const sys::Date& date) {
    // 1 January 1970 was a Thursday (3 counting from Monday).
    const int n = dayNumber(date) + 3;
    return ((n % 7) + 7) % 7;
}

}  // namespace schedule
