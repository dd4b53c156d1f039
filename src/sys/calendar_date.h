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

// A date as people write it on a command line: D.M.RRRR with one or two digits for the day and the month
// ("2.4.2024", "02.04.2024"), or RRRR-MM-DD ("2024-04-02"); always a four-digit year. None for any other
// form and for a day that does not exist (31.02.2024).
std::optional<Date> parseDate(std::string_view text);

// DD.MM.RRRR with leading zeros, the form the command-line tools print.
std::string formatDate(const Date& date);

}  // namespace sys
