#include "sys/calendar_date.h"

#include <cstdio>

namespace sys {

namespace {

// A run of between min and max decimal digits at the front of text, taken off it; -1 when there is none.
int takeNumber(std::string_view& text, std::size_t min, std::size_t max) {
    std::size_t n = 0;
    int value = 0;
    while (n < text.size() && n < max && text[n] >= '0' && text[n] <= '9') {
        value = value * 10 + (text[n] - '0');
        ++n;
    }
    // A digit beyond the maximum is a failure, not the start of the next field: "123.4.2024" is
    // refused rather than read as day 12.
    if (n < min || (n < text.size() && text[n] >= '0' && text[n] <= '9')) return -1;
    text.remove_prefix(n);
    return value;
}

bool takeSeparator(std::string_view& text, char separator) {
    if (text.empty() || text.front() != separator) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isRealDate(const Date& date) {
    // A month outside 1-12 has 0 days, which no day from 1 up can satisfy, so the month needs no
    // test of its own.
    return date.year >= 1 && date.year <= 9999 && date.day >= 1 &&
           date.day <= daysInMonth(date.year, date.month);
}

bool inDateRange(const Date& date) {
    return date.year >= kFirstYear && date.year <= kLastYear && isRealDate(date);
}

std::string dateOutOfRange(const Date& date) {
    return "data " + formatDate(date) + " poza zakresem lat " + std::to_string(kFirstYear) + "-" +
           std::to_string(kLastYear);
}

std::string dateOutOfRangeSentence(const Date& date) {
    std::string sentence = dateOutOfRange(date);
    sentence.front() = 'D';
    return sentence;
}

std::optional<Date> parseDate(std::string_view text) {
    Date date;
    std::string_view rest = text;
    if (rest.find('-') != std::string_view::npos) {
        date.year = takeNumber(rest, 4, 4);
        if (date.year < 0 || !takeSeparator(rest, '-')) return std::nullopt;
        date.month = takeNumber(rest, 2, 2);
        if (date.month < 0 || !takeSeparator(rest, '-')) return std::nullopt;
        date.day = takeNumber(rest, 2, 2);
    } else {
        date.day = takeNumber(rest, 1, 2);
        if (date.day < 0 || !takeSeparator(rest, '.')) return std::nullopt;
        date.month = takeNumber(rest, 1, 2);
        if (date.month < 0 || !takeSeparator(rest, '.')) return std::nullopt;
        date.year = takeNumber(rest, 4, 4);
    }
    // A failed day of the dash form is caught here, a failed year of the dotted form by
    // isRealDate. Leftover text, as in "2.4.2024x", is refused as well.
    if (date.day < 0 || !rest.empty() || !isRealDate(date)) return std::nullopt;
    return date;
}

std::string formatDate(const Date& date) {
    // Room for three ints of up to 11 characters, two dots and the terminator, so even an unreal
    // date is printed uncut.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", date.day, date.month, date.year);
    return buf;
}

}  // namespace sys
