/*
 * Checks the calendar's date arithmetic and texts without a screen: weekdays, month lengths, the
 * grid of weeks, steps between months and the padded names. Most tests compare a table of known
 * answers with the function's result and share no state. The weekday is also compared with
 * std::chrono day by day, and that sweep takes its month lengths from ShownMonthDays, which has
 * its own table. The grid is turned into text first, so that a failure shows the whole month.
 */
#include "calendar/month_layout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// The dates sit around leap days and century years. In 2100 the 28th of February is a Sunday and
// the 1st of March the Monday after it, as there is no 29th. The dates of 1582 and of year 1
// follow the Gregorian rule carried backwards.
TEST(DayOfWeek, KnownDates) {
    struct Case {
        int day, month, year;
        int weekday;  // 0 = Sunday
    } cases[] = {
        {1, 12, 2024, 0},  {1, 9, 2024, 0},  {1, 6, 2024, 6},   {1, 3, 2024, 5},  {29, 2, 2024, 4},
        {1, 1, 2000, 6},   {29, 2, 2000, 2}, {1, 3, 2100, 1},   {28, 2, 2100, 0}, {1, 3, 1900, 4},
        {31, 12, 2023, 0}, {1, 1, 1998, 4},  {15, 10, 1582, 5}, {1, 1, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calendar::DayOfWeek(c.day, c.month, c.year), c.weekday)
            << c.day << '.' << c.month << '.' << c.year;
}

TEST(DayOfWeek, AgreesWithTheGregorianCalendarOverFourCenturies) {
    using namespace std::chrono;
    // The Gregorian calendar repeats after 400 years, which are 146097 days or exactly 20871
    // weeks, so this range covers a full cycle. It holds four century years without a leap day and
    // 2000 with one.
    for (int y = 1800; y <= 2200; ++y)
        for (unsigned m = 1; m <= 12; ++m)
            for (unsigned d = 1; d <= static_cast<unsigned>(calendar::ShownMonthDays(static_cast<int>(m), y));
                 ++d) {
                const year_month_day date{year{y}, month{m}, day{d}};
                // A month length that is too long would produce an invalid date and stop here. One
                // that is too short would only skip days, which the table for ShownMonthDays has
                // to catch.
                ASSERT_TRUE(date.ok());
                // An assertion is used so that a wrong formula stops at its first date instead of
                // reporting many thousands. c_encoding counts from 0 for Sunday, as DayOfWeek
                // does.
                ASSERT_EQ(calendar::DayOfWeek(static_cast<int>(d), static_cast<int>(m), y),
                          static_cast<int>(weekday{sys_days{date}}.c_encoding()))
                    << d << '.' << m << '.' << y;
            }
}

// Century years are leap years only when 400 divides them: 2000 and 2400 are, 1900 and 2100 are
// not. Year 0 counts as divisible by 400, so its February has 29 days.
TEST(ShownMonthDays, UsesTheGregorianLeapRule) {
    struct Case {
        int month, year, days;
    } cases[] = {
        {2, 2023, 28}, {2, 2024, 29}, {2, 2000, 29},  {2, 2100, 28},  {2, 1900, 28}, {2, 2400, 29},
        {1, 2023, 31}, {4, 2024, 30}, {12, 2100, 31}, {11, 2000, 30}, {2, 0, 29},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calendar::ShownMonthDays(c.month, c.year), c.days) << c.month << '/' << c.year;
}

// The grid as text, one line per week row, blank cells as "..".
std::string picture(const calendar::MonthGrid& grid) {
    std::string out;
    for (const auto& row : grid.cells) {
        for (auto cell : row) {
            std::string n = cell == 0 ? ".." : std::to_string(cell);
            // Each cell becomes three characters wide, so 5 gets two blanks, and 31 and the two
            // dots get one. The subtraction is unsigned and relies on cells of at most three
            // characters.
            out += std::string(3 - n.size(), ' ') + n;
        }
        out += '\n';
    }
    return out;
}

// The grid has six rows of seven for any month, with 0 in unused cells, so short months end in
// blank rows. August 2026 needs the most room, 6 blanks and 31 days, or 37 of the 42 cells.
TEST(MonthGrid, LaysOutTheWeeksSundayFirst) {
    struct Case {
        const char* name;
        int month, year;
        const char* grid;
    } cases[] = {
        {"December 2024 begins on a Sunday", 12, 2024,
         "  1  2  3  4  5  6  7\n"
         "  8  9 10 11 12 13 14\n"
         " 15 16 17 18 19 20 21\n"
         " 22 23 24 25 26 27 28\n"
         " 29 30 31 .. .. .. ..\n"
         " .. .. .. .. .. .. ..\n"},
        {"June 2024: 30 days from a Saturday fill the sixth row", 6, 2024,
         " .. .. .. .. .. ..  1\n"
         "  2  3  4  5  6  7  8\n"
         "  9 10 11 12 13 14 15\n"
         " 16 17 18 19 20 21 22\n"
         " 23 24 25 26 27 28 29\n"
         " 30 .. .. .. .. .. ..\n"},
        {"March 2024: 31 days from a Friday fill the sixth row", 3, 2024,
         " .. .. .. .. ..  1  2\n"
         "  3  4  5  6  7  8  9\n"
         " 10 11 12 13 14 15 16\n"
         " 17 18 19 20 21 22 23\n"
         " 24 25 26 27 28 29 30\n"
         " 31 .. .. .. .. .. ..\n"},
        {"August 2026: 31 days from a Saturday", 8, 2026,
         " .. .. .. .. .. ..  1\n"
         "  2  3  4  5  6  7  8\n"
         "  9 10 11 12 13 14 15\n"
         " 16 17 18 19 20 21 22\n"
         " 23 24 25 26 27 28 29\n"
         " 30 31 .. .. .. .. ..\n"},
        {"February 2015 fills exactly four rows", 2, 2015,
         "  1  2  3  4  5  6  7\n"
         "  8  9 10 11 12 13 14\n"
         " 15 16 17 18 19 20 21\n"
         " 22 23 24 25 26 27 28\n"
         " .. .. .. .. .. .. ..\n"
         " .. .. .. .. .. .. ..\n"},
        {"February 2023", 2, 2023,
         " .. .. ..  1  2  3  4\n"
         "  5  6  7  8  9 10 11\n"
         " 12 13 14 15 16 17 18\n"
         " 19 20 21 22 23 24 25\n"
         " 26 27 28 .. .. .. ..\n"
         " .. .. .. .. .. .. ..\n"},
        {"February 2024", 2, 2024,
         " .. .. .. ..  1  2  3\n"
         "  4  5  6  7  8  9 10\n"
         " 11 12 13 14 15 16 17\n"
         " 18 19 20 21 22 23 24\n"
         " 25 26 27 28 29 .. ..\n"
         " .. .. .. .. .. .. ..\n"},
        {"February 2000", 2, 2000,
         " .. ..  1  2  3  4  5\n"
         "  6  7  8  9 10 11 12\n"
         " 13 14 15 16 17 18 19\n"
         " 20 21 22 23 24 25 26\n"
         " 27 28 29 .. .. .. ..\n"
         " .. .. .. .. .. .. ..\n"},
        {"February 2100 has no 29th", 2, 2100,
         " ..  1  2  3  4  5  6\n"
         "  7  8  9 10 11 12 13\n"
         " 14 15 16 17 18 19 20\n"
         " 21 22 23 24 25 26 27\n"
         " 28 .. .. .. .. .. ..\n"
         " .. .. .. .. .. .. ..\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(picture(calendar::buildMonthGrid(c.month, c.year)), c.grid) << c.name;
}

TEST(MonthStepping, CrossesYearEnds) {
    using calendar::YearMonth;
    struct Case {
        YearMonth from, next, previous;
    } cases[] = {
        {{2024, 12}, {2025, 1}, {2024, 11}},
        {{2025, 1}, {2025, 2}, {2024, 12}},
        {{2024, 6}, {2024, 7}, {2024, 5}},
        {{0, 1}, {0, 2}, {65535, 12}},  // the 16-bit year wraps rather than stopping
        {{65535, 12}, {0, 1}, {65535, 11}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calendar::NextMonth(c.from), c.next) << c.from.year << '/' << c.from.month;
        EXPECT_EQ(calendar::PreviousMonth(c.from), c.previous) << c.from.year << '/' << c.from.month;
        // A step forward and back must return to the start even where the year wraps: December
        // 65535 goes to January 0 and back.
        EXPECT_EQ(calendar::PreviousMonth(calendar::NextMonth(c.from)), c.from);
    }
}

TEST(MonthTexts, NamesArePaddedToTwelveCharactersInCodePage852) {
    // Names are bytes of code page 852, one for each letter, so size() equals the width on the
    // screen; in UTF-8 the Polish letters would take two. The October name is split into two
    // literals because the d after \xAB would be read as another digit of the escape.
    struct Case {
        std::string_view name;  // code page 852 bytes
        std::size_t blanks;
    } cases[] = {
        {"Stycze\xE4", 5},
        {"Luty", 8},
        {"Marzec", 6},
        {"Kwiecie\xE4", 4},
        {"Maj", 9},
        {"Czerwiec", 4},
        {"Lipiec", 6},
        {"Sierpie\xE4", 4},
        {"Wrzesie\xE4", 4},
        {"Pa\xAB"
         "dziernik",
         1},
        {"Listopad", 4},
        {"Grudzie\xE4", 4},
    };
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(calendar::MonthNames[i], std::string(cases[i].name) + std::string(cases[i].blanks, ' '))
            << i + 1;
        EXPECT_EQ(calendar::MonthNames[i].size(), calendar::kMonthNameWidth) << i + 1;
    }
    // Here the escape needs no split, since r is not a hexadecimal digit. Seven names of two
    // letters and six blanks make 20 characters, the width of the month view.
    EXPECT_EQ(calendar::DayHeader, "Ni Po Wt \x97r Cz Pi So");
}

}  // namespace
