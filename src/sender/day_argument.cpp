/*
 * Turns days into text for messages; a duty date is repacked as sys::Date, so both overloads print
 * alike.
 */
#include "sender/day_argument.h"

#include "sys/calendar_date.h"

namespace sender {

std::string formatDay(const sys::Date& day) {
    return sys::formatDate(day);
}

std::string formatDay(const roster::DutyDate& date) {
    return sys::formatDate(sys::Date{date.Year, date.Month, date.Day});
}

}  // namespace sender
