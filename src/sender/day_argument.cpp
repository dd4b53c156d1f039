#include "sender/day_argument.h"

#include <cstdio>

namespace sender {

namespace {

std::string format(long long day, long long month, long long year) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld.%02lld.%04lld", day, month, year);
    return buf;
}

}  // namespace

std::string formatDay(const sys::Date& day) {
    return format(day.day, day.month, day.year);
}

std::string formatDay(const roster::DutyDate& date) {
    return format(date.Day, date.Month, date.Year);
}

}  // namespace sender
