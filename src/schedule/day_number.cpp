/*
 * Does date arithmetic by turning a date into a count of days, adding to it and turning it back,
 * with the chrono calendar doing the conversions. It keeps no state.
 */
#include "schedule/day_number.h"

#include <chrono>

namespace schedule {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

// The month must be 1 to 12, or the result is unspecified. A day past the end of its month runs on
// into the next: 31.02.2027 becomes 3 March. Callers with unchecked dates must test them first.
sys_days toSysDays(const sys::Date& date) {
    return sys_days{std::chrono::year{date.year} / std::chrono::month{static_cast<unsigned>(date.month)} /
                    std::chrono::day{static_cast<unsigned>(date.day)}};
}

sys::Date fromSysDays(sys_days d) {
    const std::chrono::year_month_day ymd{d};
    return sys::Date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                     static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

}  // namespace

int dayNumber(const sys::Date& date) {
    return static_cast<int>(toSysDays(date).time_since_epoch().count());
}

sys::Date dateOfDayNumber(int number) {
    return fromSysDays(sys_days{days{number}});
}

sys::Date addDays(const sys::Date& date, int days) {
    // The parameter hides the name days brought in above, so the type is written in full.
    return fromSysDays(toSysDays(date) + std::chrono::days{days});
}

int weekday(const sys::Date& date) {
    // iso_encoding counts Monday as 1 and Sunday as 7.
    return static_cast<int>(std::chrono::weekday{toSysDays(date)}.iso_encoding()) - 1;
}

}  // namespace schedule
