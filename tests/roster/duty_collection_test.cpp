#include "roster/duty_collection.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using roster::DutyCollection;
using roster::DutyDate;
using roster::DutyRecord;

std::unique_ptr<DutyRecord> duty(DutyDate date, std::string_view line1 = "") {
    auto r = std::make_unique<DutyRecord>();
    r->setDate(date);
    r->Line1.setText(line1);
    return r;
}

std::vector<DutyDate> dates(const DutyCollection& c) {
    std::vector<DutyDate> out;
    for (std::size_t i = 0; i < c.count(); ++i) out.push_back(c.at(i)->date());
    return out;
}

std::string show(const DutyDate& d) {
    return std::to_string(d.Day) + '.' + std::to_string(d.Month) + '.' + std::to_string(d.Year);
}

TEST(DutyCollection, ComparesYearThenMonthThenDayAsSignedNumbers) {
    struct Case {
        DutyDate a, b;
        int expected;
    } cases[] = {
        {{1, 1, 2024}, {1, 1, 2024}, 0},
        {{2, 1, 2024}, {1, 1, 2024}, 1},
        {{31, 1, 2024}, {1, 2, 2024}, -1},  // month before day
        {{1, 12, 2023}, {1, 1, 2024}, -1},  // year before month
        {{31, 12, 98}, {1, 1, 1998}, -1},   // a two-digit year is not a century guess
        {{1, 1, -5}, {1, 1, 0}, -1},
        {{1, 1, INT32_MIN}, {1, 1, INT32_MAX}, -1},  // signed, not unsigned
        {{-1, 3, 2024}, {0, 3, 2024}, -1},
        {{INT32_MAX, 3, 2024}, {INT32_MIN, 3, 2024}, 1},
        {{0, 0, 0}, {0, 0, 0}, 0},
    };
    DutyCollection c;
    for (const auto& k : cases) {
        DutyRecord a, b;
        a.setDate(k.a);
        b.setDate(k.b);
        a.Line1.setText("lines never count");
        EXPECT_EQ(c.compare(&a, &b), k.expected) << show(k.a) << " vs " << show(k.b);
        EXPECT_EQ(c.compare(&b, &a), -k.expected) << show(k.a);
    }
}

TEST(DutyCollection, KeepsAnyInsertionOrderSortedByDate) {
    const std::vector<DutyDate> inserted = {
        {1, 1, 2024}, {15, 3, 2024},  {1, 1, 98}, {1, 3, 2024}, {1, 1, INT32_MAX},
        {1, 1, -5},   {31, 12, 2023}, {0, 0, 0},  {1, 4, 2024}, {1, 1, INT32_MIN},
    };
    DutyCollection c;
    for (const auto& d : inserted) EXPECT_TRUE(c.insert(duty(d)));
    const std::vector<DutyDate> expected = {
        {1, 1, INT32_MIN}, {1, 1, -5},   {0, 0, 0},     {1, 1, 98},   {31, 12, 2023},
        {1, 1, 2024},      {1, 3, 2024}, {15, 3, 2024}, {1, 4, 2024}, {1, 1, INT32_MAX},
    };
    EXPECT_EQ(dates(c), expected);
}

TEST(DutyCollection, RefusesASecondDutyOnTheSameDateAndKeepsTheFirst) {
    DutyCollection c;
    ASSERT_TRUE(c.insert(duty({1, 3, 2024}, "FIRST")));
    ASSERT_TRUE(c.insert(duty({2, 3, 2024}, "OTHER")));
    EXPECT_FALSE(c.insert(duty({1, 3, 2024}, "SECOND")));  // in the middle
    EXPECT_FALSE(c.insert(duty({2, 3, 2024}, "SECOND")));  // equal to the last
    ASSERT_EQ(c.count(), 2u);
    EXPECT_EQ(c.at(0)->Line1.text(), "FIRST");
    EXPECT_EQ(c.at(1)->Line1.text(), "OTHER");
}

TEST(DutyCollection, SearchesByDate) {
    DutyCollection c;
    for (DutyDate d : {DutyDate{1, 3, 2024}, DutyDate{15, 3, 2024}, DutyDate{1, 4, 2024}})
        ASSERT_TRUE(c.insert(duty(d)));
    struct Case {
        DutyDate date;
        bool found;
        std::size_t index;
    } cases[] = {
        {{1, 3, 2024}, true, 0},   {{15, 3, 2024}, true, 1}, {{1, 4, 2024}, true, 2},
        {{28, 2, 2024}, false, 0}, {{2, 3, 2024}, false, 1}, {{31, 3, 2024}, false, 2},
        {{1, 1, 2025}, false, 3},  {{1, 3, 24}, false, 0},
    };
    for (const auto& k : cases) {
        std::size_t index = 99;
        EXPECT_EQ(c.searchDate(k.date, index), k.found) << show(k.date);
        EXPECT_EQ(index, k.index) << show(k.date);
    }
    DutyCollection empty;
    std::size_t index = 99;
    EXPECT_FALSE(empty.searchDate({1, 1, 2024}, index));
    EXPECT_EQ(index, 0u);
}

TEST(CompareWithToday, SaysWhetherTodayIsLaterEarlierOrTheSame) {
    const sys::Date today{2024, 3, 20};
    struct Case {
        DutyDate date;
        int expected;
    } cases[] = {
        {{20, 3, 2024}, 0},  {{19, 3, 2024}, 1},  {{21, 3, 2024}, -1},     {{31, 2, 2024}, 1},
        {{1, 4, 2024}, -1},  {{31, 12, 2023}, 1}, {{1, 1, 2025}, -1},      {{20, 3, 24}, 1},
        {{20, 3, -2024}, 1}, {{0, 0, 0}, 1},      {{1, 1, INT32_MAX}, -1},
    };
    for (const auto& k : cases)
        EXPECT_EQ(roster::CompareWithToday(k.date, today), k.expected) << show(k.date);
}

TEST(DutyInForce, IsTheLastDutyNotAfterToday) {
    struct Case {
        const char* name;
        std::vector<DutyDate> duties;
        sys::Date today;
        std::optional<std::size_t> expected;
    } cases[] = {
        {"between duties", {{1, 3, 2024}, {15, 3, 2024}, {1, 4, 2024}}, {2024, 3, 20}, 1},
        {"on a duty's date", {{1, 3, 2024}, {15, 3, 2024}, {1, 4, 2024}}, {2024, 3, 15}, 1},
        {"on the last date", {{1, 3, 2024}, {15, 3, 2024}, {1, 4, 2024}}, {2024, 4, 1}, 2},
        {"after every duty", {{1, 3, 2024}, {15, 3, 2024}, {1, 4, 2024}}, {2030, 1, 1}, 2},
        {"only the first has begun", {{1, 3, 2024}, {15, 3, 2024}, {1, 4, 2024}}, {2024, 3, 14}, 0},
        {"all after today", {{1, 3, 2024}, {15, 3, 2024}}, {2024, 2, 29}, std::nullopt},
        {"empty roster", {}, {2024, 3, 20}, std::nullopt},
        {"two-digit year long past", {{1, 1, 98}, {1, 5, 2024}}, {2024, 3, 20}, 0},
    };
    for (const auto& k : cases) {
        DutyCollection c;
        for (const auto& d : k.duties) ASSERT_TRUE(c.insert(duty(d)));
        EXPECT_EQ(roster::DutyInForce(c, k.today), k.expected) << k.name;
    }
}

}  // namespace
