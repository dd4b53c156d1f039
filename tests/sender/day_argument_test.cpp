/*
 * Checks the two directions of a day as text: parseDay accepts only a real calendar day written as
 * DD.MM.YYYY, and formatDay prints a date in that shape without validating it.
 */
#include "sender/day_argument.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseDay, AcceptsOnlyRealDaysWrittenInFull) {
    struct Case {
        const char* text;
        std::optional<sys::Date> want;
    } cases[] = {
        {"20.03.2024", sys::Date{2024, 3, 20}},
        {"01.01.0001", sys::Date{1, 1, 1}},
        {"31.12.9999", sys::Date{9999, 12, 31}},
        {"29.02.2024", sys::Date{2024, 2, 29}},  // leap year
        {"29.02.2000", sys::Date{2000, 2, 29}},  // divisible by 400
        {"29.02.2023", std::nullopt},
        {"29.02.1900", std::nullopt},  // divisible by 100 only
        {"31.04.2024", std::nullopt},
        {"30.02.2024", std::nullopt},
        {"32.01.2024", std::nullopt},
        {"00.01.2024", std::nullopt},
        {"01.00.2024", std::nullopt},
        {"01.13.2024", std::nullopt},
        {"01.01.0000", std::nullopt},
        {"1.3.2024", std::nullopt},
        {" 1.03.2024", std::nullopt},
        {"01.03.24", std::nullopt},
        {"01-03-2024", std::nullopt},
        {"01.03.2024 ", std::nullopt},
        {"+1.03.2024", std::nullopt},
        {"0x.03.2024", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = sender::parseDay(c.text);
        // Stops on a mismatch, so that once got holds a day, c.want is known to hold one too and
        // can be dereferenced.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->year, c.want->year) << c.text;
            EXPECT_EQ(got->month, c.want->month) << c.text;
            EXPECT_EQ(got->day, c.want->day) << c.text;
        }
    }
}

TEST(FormatDay, PadsWithZerosAndPrintsUnvalidatedDutyDatesAsTheyAre) {
    EXPECT_EQ(sender::formatDay(sys::Date{2024, 3, 5}), "05.03.2024");
    // DutyDate lists the day first, sys::Date the year first. The widths are minimums: 98 is
    // padded to 0098, while 123456 is printed in full and -1 already fills its two places.
    EXPECT_EQ(sender::formatDay(roster::DutyDate{15, 3, 98}), "15.03.0098");
    EXPECT_EQ(sender::formatDay(roster::DutyDate{-1, 0, 123456}), "-1.00.123456");
}

}  // namespace
