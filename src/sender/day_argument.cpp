#include "sender/day_argument.h"

#include <cstdio>

namespace sender {

namespace {

constexpr std::size_t kDayTextLength = 10;  // DD.MM.RRRR

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// The digits at text[from, from + count) as a number, or -1 when any of them is not a digit.
int digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string format(long long day, long long month, long long year) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld.%02lld.%04lld", day, month, year);
    return buf;
}

}  // namespace

std::optional<sys::Date> parseDay(std::string_view text) {
    if (text.size() != kDayTextLength || text[2] != '.' || text[5] != '.') return std::nullopt;
    const int day = digits(text, 0, 2);
    const int month = digits(text, 3, 2);
    const int year = digits(text, 6, 4);
    if (day < 1 || month < 1 || month > 12 || year < 1) return std::nullopt;
    if (day > daysInMonth(year, month)) return std::nullopt;
    return sys::Date{year, month, day};
}

std::string formatDay(const sys::Date& day) {
    return format(day.day, day.month, day.year);
}

std::string formatDay(const roster::DutyDate& date) {
    return format(date.Day, date.Month, date.Year);
}

}  // namespace sender
