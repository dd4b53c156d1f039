#pragma once

#include <string_view>
#include <vector>

#include "sys/clock.h"

namespace schedule {

// One of Poland's public holidays (days free from work by law) in a given year.
struct PublicHoliday {
    sys::Date date;
    std::string_view name;  // code page 852, for instance "Boże Ciało"
};

// Easter Sunday of a Gregorian year (the anonymous Gregorian computus).
sys::Date easterSunday(int year);

// The public holidays of a year in date order: 1 and 6 January, Easter Sunday and Monday, 1 and 3 May,
// Pentecost Sunday, Corpus Christi, 15 August, 1 and 11 November, 24 December (from 2025 on), 25 and
// 26 December.
std::vector<PublicHoliday> publicHolidays(int year);

bool isPublicHoliday(const sys::Date& date);

// A day on which the working-day rotation does not run: Saturday, Sunday or a public holiday.
bool isDayOff(const sys::Date& date);

}  // namespace schedule
