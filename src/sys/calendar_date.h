#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sys/clock.h"

namespace sys {

bool isLeapYear(int year);
// Days in a month of the Gregorian calendar; month 1-12.
int daysInMonth(int year, int month);
// A day that exists: years 1-9999, months 1-12, and a day within its month.
bool isRealDate(const Date& date);

// The years whose days every part of the program can keep and publish. The roster's date line and
// every file the program writes show four digits; the iCalendar library writes no date after the year
// 3000 (an event ends on the day after its last one, so 31.12.2999 is the last day that fits) and takes
// 1 January of the year 1 for no date at all. 1900 keeps every roster a pharmacy has typed, and makes
// weekdays and holidays mean what they say on a printed schedule.
inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2999;
// A real day within those years.
bool inDateRange(const Date& date);
// The one reason given wherever a date outside those years is refused, in UTF-8 (ASCII but for the
// Polish letters, so it reads the same in code page 852): "data 01.01.3000 poza zakresem lat 1900-2999".
std::string dateOutOfRange(const Date& date);
// The same as a sentence of its own, for a message box: "Data 01.01.3000 poza zakresem lat 1900-2999".
std::string dateOutOfRangeSentence(const Date& date);

// A date as people write it on a command line: D.M.RRRR with one or two digits for the day and the month
// ("2.4.2024", "02.04.2024"), or RRRR-MM-DD ("2024-04-02"); always a four-digit year. None for any other
// form and for a day that does not exist (31.02.2024).
std::optional<Date> parseDate(std::string_view text);

// DD.MM.RRRR with leading zeros, the form the command-line tools print.
std::string formatDate(const Date& date);

}  // namespace sys
