/*
 * Checks the conversion between a DutyDate and its text of ten characters, and the number parser's
 * rules. Formatting puts the day, month and year into columns of 2, 2 and 4 with dots between, and
 * parsing reads those columns back without looking at the dots. A column that holds no number
 * becomes 0, whereas parseInteger reports such a text as no value.
 */
#include "roster/date_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using roster::DutyDate;

std::string show(const DutyDate& d) {
    return std::to_string(d.Day) + '/' + std::to_string(d.Month) + '/' + std::to_string(d.Year);
}

TEST(FormatDutyDate, RightAlignsEachNumberAndKeepsItsRightmostCharacters) {
    // A number too wide loses characters on the left, its sign among them: 1012 gives 12, -15
    // gives 15, and INT32_MIN, which is -2147483648, gives 48 as a day and 3648 as a year. No
    // error is reported.
    struct Case {
        DutyDate date;
        std::string text;
    } cases[] = {
        {{5, 3, 2024}, " 5. 3.2024"},
        {{15, 11, 1999}, "15.11.1999"},
        {{0, 0, 0}, " 0. 0.   0"},
        {{1, 1, 98}, " 1. 1.  98"},
        {{123, 3, 2024}, "23. 3.2024"},
        {{5, 1012, 12345}, " 5.12.2345"},
        {{-5, -1, -24}, "-5.-1. -24"},
        {{-15, 3, -2024}, "15. 3.2024"},
        {{INT32_MIN, INT32_MAX, INT32_MIN}, "48.47.3648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roster::FormatDutyDate(c.date), c.text) << show(c.date);
        EXPECT_EQ(roster::FormatDutyDate(c.date).size(), roster::kDateTextLength);
    }
}

TEST(ParseDutyDate, ReadsTheThreeFieldsFromFixedPlaces) {
    // A text that ends early leaves the later columns short or empty, and an empty one counts as
    // 0. A bad column spoils only itself, so the other two numbers are still read.
    struct Case {
        std::string text;
        DutyDate date;
    } cases[] = {
        {" 5. 3.2024", {5, 3, 2024}},
        {"05.03.2024", {5, 3, 2024}},
        {"15.11.1999", {15, 11, 1999}},
        {"5.3.2024", {0, 0, 24}},  // fields "5.", ".2", "24"
        {"12", {12, 0, 0}},
        {"1", {1, 0, 0}},
        {"", {0, 0, 0}},
        {" 5. 3", {5, 3, 0}},
        {" 5. 3.", {5, 3, 0}},
        {" 5. 3.2", {5, 3, 2}},
        {" 5. 3.  98", {5, 3, 98}},
        {" 5x 3x2024", {5, 3, 2024}},  // the separators are not looked at
        {"1 . 3.2024", {0, 3, 2024}},  // a trailing blank spoils the field
        {" 5. 3.20 4", {5, 3, 0}},
        {"AB. 3.2024", {0, 3, 2024}},
        {" 5.MM.YYYY", {5, 0, 0}},
        {"-5.+3.-024", {-5, 3, -24}},
        {" -. 3.2024", {0, 3, 2024}},  // a sign alone is no number
        {"$F.$A.$7E8", {15, 10, 2024}},
        {"$f.$a.$7e8", {15, 10, 2024}},
        {"$ . 3.$FFG", {0, 3, 0}},
        {" $.  .  $1", {0, 0, 1}},
        {" 5. 3.2024999", {5, 3, 2024}},  // nothing after the tenth character counts
        {"  .  .    ", {0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(roster::ParseDutyDate(c.text)), show(c.date)) << '"' << c.text << '"';
}

TEST(ParseDutyDate, ReadsBackWhatFormatWrote) {
    // Only dates that fit their columns can come back whole. The negative ones do: -5 fills two
    // characters and -24 needs three of four.
    for (DutyDate d : {DutyDate{5, 3, 2024}, DutyDate{31, 12, 1999}, DutyDate{1, 1, 98}, DutyDate{0, 0, 0},
                       DutyDate{-5, -1, -24}})
        EXPECT_EQ(show(roster::ParseDutyDate(roster::FormatDutyDate(d))), show(d));
}

TEST(ParseInteger, FollowsTheNumberRules) {
    // The order is fixed: blanks, then one sign, then '$', then at least one digit, with nothing
    // after the digits. So -$10 is -16 but $-1 is refused, and a tab does not count as a blank.
    // The limits differ by one: 2147483648 is accepted only with a minus.
    struct Case {
        std::string text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"   42", 42},
        {"+42", 42},
        {"-42", -42},
        {"007", 7},
        {"$1F", 31},
        {"-$10", -16},
        {"$7FFFFFFF", INT32_MAX},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},  // beyond 32 bits
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"-$", std::nullopt},
        {"42 ", std::nullopt},
        {"4 2", std::nullopt},
        {"4.", std::nullopt},
        {"1A", std::nullopt},  // hexadecimal only after '$'
        {"$G", std::nullopt},
        {"--1", std::nullopt},
        {"$-1", std::nullopt},
        {"\t1", std::nullopt},
        {"\xB3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(roster::parseInteger(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
