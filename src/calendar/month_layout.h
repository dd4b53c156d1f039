#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace calendar {

// Days of months 1-12 of a common year; index month - 1.
inline constexpr std::array<int, 12> DaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Polish month names padded with blanks to 12 characters, code page 852; index month - 1.
inline constexpr std::size_t kMonthNameWidth = 12;
extern const std::array<std::string_view, 12> MonthNames;

// Sunday first, as the weeks are laid out; 20 characters, code page 852.
extern const std::string_view DayHeader;

inline constexpr int kWeekRows = 6;
inline constexpr int kWeekDays = 7;

// 0 = Sunday ... 6 = Saturday, worked out in 16-bit signed arithmetic as the calendar always has:
// the values are taken modulo 2^16 first, divisions truncate and a negative remainder is made positive.
int DayOfWeek(int day, int month, int year);

// Gregorian: every fourth year, except century years not divisible by 400.
bool isLeapYear(int year);

// Days of a month (1-12) of that year.
int ShownMonthDays(int month, int year);

// The day number in each cell of the six week rows, Sunday to Saturday; 0 for an empty cell.
struct MonthGrid {
    std::array<std::array<std::int16_t, kWeekDays>, kWeekRows> cells{};
};
MonthGrid buildMonthGrid(int month, int year);

// The month shown, as the calendar keeps it: both 16-bit unsigned, the year without bounds of its own.
struct YearMonth {
    std::uint16_t year = 0;
    std::uint16_t month = 1;  // 1-12

    friend bool operator==(const YearMonth&, const YearMonth&) = default;
};
YearMonth NextMonth(YearMonth shown);
YearMonth PreviousMonth(YearMonth shown);

}  // namespace calendar
