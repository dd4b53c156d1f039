#include "roster/duty_collection.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "record_bytes.h"

namespace {

using roster::DutyCollection;
using roster::DutyDate;
using roster::DutyRecord;

// Builds a record that the roster can take over by pointer; the other lines stay as a new record
// has them.
std::unique_ptr<DutyRecord> duty(DutyDate date, std::string_view line1 = "") {
    auto r = std::make_unique<DutyRecord>();
    r->setDate(date);
    r->Line1.setText(line1);
    return r;
}

// Reads the dates in the roster's own order, so comparing the result with a list checks the
// sorting as well as the content.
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
    for (const auto& k : cases) {
        EXPECT_EQ(roster::compareDates(k.a, k.b), k.expected) << show(k.a) << " vs " << show(k.b);
        EXPECT_EQ(roster::compareDates(k.b, k.a), -k.expected) << show(k.a);
    }
}

TEST(DutyCollection, KeepsAnyInsertionOrderSortedByDate) {
    // The dates come in neither rising nor falling order, with the lowest year last, so inserts
    // are needed at the front, in the middle and at the end.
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
    // A refusal must leave both the count and the stored line alone, as the checks below show.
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
    // When the date is missing, index is the place where it would have to go: 2 March falls
    // between the duties at 0 and 1 and gives 1, and a date after them all gives the count, 3.
    // Year 24 is taken as it stands and comes before 2024.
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
        // A value that no case expects, to show that the search sets the index even when it finds
        // nothing.
        std::size_t index = 99;
        EXPECT_EQ(c.searchDate(k.date, index), k.found) << show(k.date);
        EXPECT_EQ(index, k.index) << show(k.date);
    }
    DutyCollection empty;
    std::size_t index = 99;
    EXPECT_FALSE(empty.searchDate({1, 1, 2024}, index));
    EXPECT_EQ(index, 0u);
}

// A duty of March 2024 for the merge table: its day and its first line.
struct Duty {
    int day;
    std::string_view line;
};

DutyRecord march(Duty d) {
    DutyRecord r;
    r.setDate({d.day, 3, 2024});
    r.Line1.setText(d.line);
    // The same fourth line in each record, with a byte above ASCII in it, so the comparison of
    // whole records covers more than the first line. The escape ends at T, which is no hexadecimal
    // digit.
    r.Line4.setText("UL. KR\xA2TKA");
    return r;
}

std::vector<std::string> show(const DutyCollection& c) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < c.count(); ++i)
        out.push_back(std::to_string(c.at(i)->Day) + ":" + std::string(c.at(i)->Line1.text()));
    return out;
}

// The rule a merge must match: one insert (or one confirmed store) after another.
void oneByOne(DutyCollection& c, const std::vector<DutyRecord>& arriving, roster::SameDate rule) {
    for (const DutyRecord& r : arriving) {
        std::size_t index = 0;
        // insert refuses a date that is taken, so to replace a duty the old one has to go first.
        // Under KeepExisting that refusal is the rule itself, which is why the result of insert is
        // ignored.
        if (rule == roster::SameDate::Replace && c.searchDate(r.date(), index)) c.removeAt(index);
        (void)c.insert(r);
    }
}

TEST(DutyCollectionMerge, GivesWhatInsertingOneByOneGives) {
    using roster::SameDate;
    // Each arriving record falls under one of the four counts, so they add up to the number
    // arriving. A date that comes again within the batch counts as repeated: with days 3, 5, 3, 5
    // under Replace, day 3 is inserted, day 5 replaces the roster's, and the two others are
    // repeated. Unchanged covers both a duty kept by the rule and an arriving one equal to it,
    // such as day 3 in "same dates replaced".
    struct Case {
        const char* name;
        std::vector<Duty> roster, arriving;
        SameDate rule;
        std::size_t inserted, replaced, unchanged, repeated;
    } cases[] = {
        {"earlier", {{10, "J"}, {11, "K"}}, {{1, "A"}, {2, "B"}}, SameDate::KeepExisting, 2, 0, 0, 0},
        {"later", {{1, "A"}, {2, "B"}}, {{10, "J"}, {11, "K"}}, SameDate::KeepExisting, 2, 0, 0, 0},
        {"interleaved",
         {{2, "B"}, {4, "D"}, {6, "F"}},
         {{1, "A"}, {3, "C"}, {5, "E"}, {7, "G"}},
         SameDate::KeepExisting,
         4,
         0,
         0,
         0},
        {"same dates kept", {{1, "A"}, {2, "B"}}, {{2, "X"}, {3, "C"}}, SameDate::KeepExisting, 1, 0, 1, 0},
        {"same dates replaced",
         {{1, "A"}, {2, "B"}, {3, "C"}},
         {{2, "X"}, {3, "C"}, {4, "D"}},
         SameDate::Replace,
         1,
         1,
         1,
         0},
        {"repeated dates, first kept",
         {{5, "E"}},
         {{3, "C1"}, {5, "X"}, {3, "C2"}, {3, "C3"}},
         SameDate::KeepExisting,
         1,
         0,
         1,
         2},
        {"repeated dates, last replaces",
         {{5, "E"}},
         {{3, "C1"}, {5, "X1"}, {3, "C2"}, {5, "X2"}},
         SameDate::Replace,
         1,
         1,
         0,
         2},
        {"unsorted",
         {{4, "D"}, {8, "H"}},
         {{9, "I"}, {1, "A"}, {6, "F"}, {8, "X"}, {2, "B"}},
         SameDate::KeepExisting,
         4,
         0,
         1,
         0},
        {"unsorted replacing",
         {{4, "D"}, {8, "H"}},
         {{9, "I"}, {4, "Y"}, {6, "F"}, {8, "X"}, {4, "Z"}},
         SameDate::Replace,
         2,
         2,
         0,
         1},
        {"into an empty roster", {}, {{3, "C"}, {1, "A"}, {3, "X"}}, SameDate::KeepExisting, 2, 0, 0, 1},
        {"nothing arriving", {{1, "A"}}, {}, SameDate::Replace, 0, 0, 0, 0},
        {"both empty", {}, {}, SameDate::KeepExisting, 0, 0, 0, 0},
        {"every date present",
         {{1, "A"}, {2, "B"}},
         {{2, "Y"}, {1, "X"}},
         SameDate::KeepExisting,
         0,
         0,
         2,
         0},
    };
    for (const auto& k : cases) {
        // Both start with the same duties; expected then goes through oneByOne and merged through
        // merge.
        DutyCollection merged, expected;
        for (const Duty& d : k.roster) {
            ASSERT_TRUE(merged.insert(march(d)));
            ASSERT_TRUE(expected.insert(march(d)));
        }
        std::vector<DutyRecord> arriving;
        for (const Duty& d : k.arriving) arriving.push_back(march(d));
        oneByOne(expected, arriving, k.rule);
        const roster::MergeResult result = merged.merge(arriving, k.rule);
        // The short form, such as 2:X, makes a failure readable, but it shows only the day and the
        // first line. The loop below compares the whole records.
        EXPECT_EQ(show(merged), show(expected)) << k.name;
        // Stops the test when the counts differ, as the loop uses one index for both rosters.
        ASSERT_EQ(merged.count(), expected.count()) << k.name;
        for (std::size_t i = 0; i < merged.count(); ++i) EXPECT_EQ(*merged.at(i), *expected.at(i)) << k.name;
        EXPECT_EQ(result.inserted, k.inserted) << k.name;
        EXPECT_EQ(result.replaced, k.replaced) << k.name;
        EXPECT_EQ(result.unchanged, k.unchanged) << k.name;
        EXPECT_EQ(result.repeated, k.repeated) << k.name;
        EXPECT_EQ(result.changed(), k.inserted + k.replaced > 0) << k.name;
    }
}

TEST(DutyCollectionMerge, MatchesOneByOneOnLargeRandomRosters) {
    // A fixed seed, so that a failure can be repeated.
    std::mt19937 random(2024);
    for (auto rule : {roster::SameDate::KeepExisting, roster::SameDate::Replace}) {
        for (int round = 0; round < 20; ++round) {
            DutyCollection merged, expected;
            // Days up to 400 are allowed because the roster orders dates as plain numbers and does
            // not ask whether the calendar has them. With 200 and 300 draws from 400 days, some
            // dates meet the roster's, some are new and some repeat within the batch.
            std::uniform_int_distribution<int> day(1, 400);
            for (int i = 0; i < 200; ++i) {
                DutyRecord r;
                r.setDate({day(random), 1, 2024});
                // Few different texts, here seven and below five, so records that meet on a date
                // are sometimes equal and sometimes not. A date drawn twice is refused by both
                // rosters alike.
                r.Line2.setText(std::to_string(i % 7));
                (void)merged.insert(r);
                (void)expected.insert(r);
            }
            std::vector<DutyRecord> arriving;
            for (int i = 0; i < 300; ++i) {
                DutyRecord r;
                r.setDate({day(random), 1, 2024});
                r.Line2.setText(std::to_string(i % 5));
                arriving.push_back(r);
            }
            oneByOne(expected, arriving, rule);
            (void)merged.merge(arriving, rule);
            ASSERT_EQ(merged.count(), expected.count()) << round;
            for (std::size_t i = 0; i < merged.count(); ++i)
                ASSERT_EQ(*merged.at(i), *expected.at(i)) << round;
        }
    }
}

// Thousands of arriving duties are sorted a byte of each date field at a time: every byte of a field
// counts, a negative field sorts before a positive one, and of duties with one date the first arriving
// one is kept, as inserting them one by one keeps it.
TEST(DutyCollectionMerge, ManyDutiesWithAnyFieldValuesGiveWhatInsertingOneByOneGives) {
    const std::int32_t values[] = {INT32_MIN, INT32_MIN + 1, -65536, -256,  -1,    0,       1,
                                   2,         255,           256,    65535, 65536, 1 << 24, INT32_MAX};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
    std::vector<DutyRecord> arriving;
    for (int i = 0; i < 20'000; ++i) {
        DutyRecord r;
        r.setDate({values[pick(random)], values[pick(random)], values[pick(random)]});
        r.Line1.setText(std::to_string(i));
        arriving.push_back(r);
    }
    DutyCollection merged, expected;
    oneByOne(expected, arriving, roster::SameDate::KeepExisting);
    const roster::MergeResult result = merged.merge(arriving, roster::SameDate::KeepExisting);
    EXPECT_EQ(result.inserted, expected.count());
    ASSERT_EQ(merged.count(), expected.count());
    for (std::size_t i = 0; i < merged.count(); ++i) ASSERT_EQ(*merged.at(i), *expected.at(i)) << i;
}

TEST(DutyCollection, KeepsALengthByteAboveFortyAndOnlyTheSignificantCharacters) {
    std::array<char, roster::kLineFieldSize> raw{};
    // The first byte is the length and the characters follow it. 45 claims more than the forty
    // characters there is room for, so the text stops at forty while the byte itself must survive
    // as 45.
    raw[0] = static_cast<char>(45);
    for (std::size_t i = 1; i < raw.size(); ++i) raw[i] = 'Q';
    DutyRecord r;
    r.setDate({1, 1, 2024});
    r.Line1 = roster::ShortString40::fromRaw(raw);
    r.Line2.setText("AB");
    r.Line2 = roster::ShortString40::fromRaw([&] {
        // The text AB fills bytes 1 and 2, so byte 5 lies outside it. The roster does not keep it,
        // and it reads back as zero.
        auto stale = r.Line2.raw();
        stale[5] = 'z';  // after the text: no meaning
        return stale;
    }());
    DutyCollection c;
    ASSERT_TRUE(c.insert(r));
    EXPECT_EQ(c.at(0)->Line1.lengthByte(), 45);
    EXPECT_EQ(c.at(0)->Line1.text(), std::string(40, 'Q'));
    EXPECT_EQ(c.at(0)->Line2.text(), "AB");
    EXPECT_EQ(c.at(0)->Line2.raw()[5], '\0');
}

TEST(DutyCollection, SwappedRostersKeepTheirLinesAndTakeNewOnes) {
    DutyCollection loaded;
    DutyCollection empty;
    ASSERT_TRUE(loaded.insert(duty({1, 2, 2025}, "APTEKA POD LWEM")));
    ASSERT_TRUE(loaded.insert(duty({2, 2, 2025}, "APTEKA NOVA")));
    // The rosters trade their duties and also the pools that hold the lines. A duty parted from
    // its pool would lose its text, so the lines are read again after the swap.
    empty.swap(loaded);
    EXPECT_TRUE(loaded.empty());
    ASSERT_EQ(empty.count(), 2u);
    EXPECT_EQ(empty.at(1)->Line1.text(), "APTEKA NOVA");
    // Both pools still find their lines and intern new ones.
    ASSERT_TRUE(empty.insert(duty({3, 2, 2025}, "APTEKA POD LWEM")));
    // This roster held the same line before the swap, but its earlier copy went away with the
    // other duties, so the line has to be entered anew.
    ASSERT_TRUE(loaded.insert(duty({3, 2, 2025}, "APTEKA NOVA")));
    EXPECT_EQ(empty.at(2)->Line1.text(), "APTEKA POD LWEM");
    EXPECT_EQ(loaded.at(0)->Line1.text(), "APTEKA NOVA");
    // A line that was never set must read as empty in the swapped roster too.
    EXPECT_EQ(loaded.at(0)->Line2.text(), "");
}

TEST(CompareWithToday, SaysWhetherTodayIsLaterEarlierOrTheSame) {
    // This type begins with the year, while a DutyDate begins with the day.
    const sys::Date today{2024, 3, 20};
    // The result tells where today lies from the date: 1 when today is later, -1 when it is
    // earlier. Dates are compared as plain numbers, so 31 February 2024 is simply before 20 March,
    // and year 24 is long past.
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
    // The expected value is an index into the sorted roster. On 20 March the duties of 1 and 15
    // March have begun and the later one counts, giving 1. A duty counts from its own date on, and
    // there is no value when none has begun.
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
