#include "sys/calendar_date.h"

#include <gtest/gtest.h>

namespace {

// With dots, day and month may have one or two digits but the year needs four; with dashes, both
// month and day need two digits. Years run from 1 to 9999. Spaces, signs and a trailing newline
// are refused, not skipped.
TEST(ParseDate, TakesTheWaysPeopleWriteARealDay) {
    struct Case {
        const char* text;
        std::optional<sys::Date> want;
    } cases[] = {
        {"20.03.2024", sys::Date{2024, 3, 20}},
        {"2.4.2024", sys::Date{2024, 4, 2}},
        {"02.04.2024", sys::Date{2024, 4, 2}},
        {"2.04.2024", sys::Date{2024, 4, 2}},
        {"02.4.2024", sys::Date{2024, 4, 2}},
        {"2024-04-02", sys::Date{2024, 4, 2}},
        {"01.01.0001", sys::Date{1, 1, 1}},
        {"31.12.9999", sys::Date{9999, 12, 31}},
        {"9999-12-31", sys::Date{9999, 12, 31}},
        {"29.02.2024", sys::Date{2024, 2, 29}},  // leap year
        {"29.2.2000", sys::Date{2000, 2, 29}},   // divisible by 400
        {"2024-02-29", sys::Date{2024, 2, 29}},
        // Days that do not exist.
        {"31.02.2024", std::nullopt},
        {"2024-02-30", std::nullopt},
        {"29.02.2023", std::nullopt},
        {"29.02.1900", std::nullopt},  // divisible by 100 only
        {"31.04.2024", std::nullopt},
        {"32.01.2024", std::nullopt},
        {"0.1.2024", std::nullopt},
        {"00.01.2024", std::nullopt},
        {"01.00.2024", std::nullopt},
        {"01.13.2024", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"01.01.0000", std::nullopt},
        {"0000-01-01", std::nullopt},
        // Other forms.
        {"01.03.24", std::nullopt},
        {"1.3.20245", std::nullopt},
        {"001.03.2024", std::nullopt},
        {"1..2024", std::nullopt},
        {"2024-4-2", std::nullopt},
        {"24-04-02", std::nullopt},
        {"2024-04-02-", std::nullopt},
        {"02-04-2024", std::nullopt},
        {"2024.04.02", std::nullopt},
        {"01-03.2024", std::nullopt},
        {" 1.03.2024", std::nullopt},
        {"01.03.2024 ", std::nullopt},
        {"+1.03.2024", std::nullopt},
        {"0x.03.2024", std::nullopt},
        {"1.3.2024\n", std::nullopt},
        {"2.4", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = sys::parseDate(c.text);
        // Compared before the fields: once both sides agree on having a value, c.want can be
        // dereferenced whenever got can. A mismatch ends the test here.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << '"' << c.text << '"';
        if (got) {
            EXPECT_EQ(got->year, c.want->year) << c.text;
            EXPECT_EQ(got->month, c.want->month) << c.text;
            EXPECT_EQ(got->day, c.want->day) << c.text;
        }
    }
}

// The years every output holds: both edges in, the days beside them out, and one sentence for them all.
TEST(DateRange, HoldsTheYears1900To2999) {
    struct Case {
        sys::Date date;
        bool in;
    } cases[] = {
        {{1900, 1, 1}, true},   {{2999, 12, 31}, true}, {{2027, 3, 15}, true},   {{1899, 12, 31}, false},
        {{3000, 1, 1}, false},  {{3001, 1, 1}, false},  {{9999, 12, 31}, false}, {{98, 1, 1}, false},
        {{1, 1, 1}, false},     {{0, 1, 1}, false},     {{-1, 1, 1}, false},     {{2024, 2, 30}, false},
        {{2100, 2, 29}, false}, {{2000, 2, 29}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(sys::inDateRange(c.date), c.in) << sys::formatDate(c.date);
    EXPECT_EQ(sys::dateOutOfRange({3000, 1, 1}), "data 01.01.3000 poza zakresem lat 1900-2999");
    EXPECT_EQ(sys::dateOutOfRangeSentence({1899, 12, 31}), "Data 31.12.1899 poza zakresem lat 1900-2999");
}

// The year is padded to four digits as well, so year 1 becomes "0001" and the result can be read
// back by parseDate, which refuses shorter years.
TEST(FormatDate, PadsWithZeros) {
    EXPECT_EQ(sys::formatDate(sys::Date{2024, 3, 5}), "05.03.2024");
    EXPECT_EQ(sys::formatDate(sys::Date{1, 1, 1}), "01.01.0001");
}

}  // namespace
