// The one rule for the days a duty is in force, which every output follows: to the day before the next
// duty with a real date; the roster's last duty for one period of the roster.
#include "schedule/duty_periods.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/duty_dates.h"
#include "sys/calendar_date.h"

namespace schedule {
namespace {

using std::chrono::days;

using testing_support::rosterOf;

Day day(int d, int m, int y) {
    return toDay(sys::Date{y, m, d});
}

std::string text(const std::optional<Day>& d) {
    return d ? sys::formatDate(toDate(*d)) : std::string("-");
}

std::vector<roster::DutyDate> everyDays(int step, int count) {
    std::vector<roster::DutyDate> dates;
    for (int i = 0; i < count; ++i) {
        const sys::Date d = toDate(day(1, 3, 2027) + days{step * i});
        dates.push_back({d.day, d.month, d.year});
    }
    return dates;
}

TEST(DutyPeriodsTest, ThePeriodOfARosterIsItsMostCommonGap) {
    struct Case {
        const char* name;
        std::vector<roster::DutyDate> dates;
        int period;
    } cases[] = {
        {"daily", everyDays(1, 30), 1},
        {"weekly", everyDays(7, 10), 7},
        {"irregular: 7, 7, 3, 10",
         {{1, 3, 2027}, {8, 3, 2027}, {15, 3, 2027}, {18, 3, 2027}, {28, 3, 2027}},
         7},
        {"a tie: the shorter", {{1, 3, 2027}, {15, 3, 2027}, {22, 3, 2027}}, 7},
        {"one duty only", {{1, 3, 2027}}, 1},
        {"no duty", {}, 1},
        // An impossible date neither counts nor breaks the gap around it.
        {"weekly with an impossible date", {{10, 4, 2027}, {17, 4, 2027}, {31, 4, 2027}, {24, 4, 2027}}, 7},
        {"fortnightly across a year end", {{18, 12, 2027}, {1, 1, 2028}, {15, 1, 2028}}, 14},
    };
    for (const Case& c : cases) EXPECT_EQ(rosterPeriod(rosterOf(c.dates)), days{c.period}) << c.name;
}

// Each duty of a roster, the last day shown for it, and whether it is the last of the roster.
TEST(DutyPeriodsTest, EachDutyLastsToTheNextRealOneAndTheLastForOnePeriod) {
    struct Case {
        const char* name;
        std::vector<roster::DutyDate> dates;
        std::size_t index;
        std::optional<Day> last;  // none: never in force
        bool lastOfRoster;
    } cases[] = {
        {"daily roster, a duty", everyDays(1, 5), 2, day(3, 3, 2027), false},
        {"daily roster, the last duty: a day", everyDays(1, 5), 4, day(5, 3, 2027), true},
        {"weekly roster, a duty", everyDays(7, 5), 0, day(7, 3, 2027), false},
        {"weekly roster, the last duty: a week", everyDays(7, 5), 4, day(4, 4, 2027), true},
        {"irregular roster, the last duty: its most common gap",
         {{1, 3, 2027}, {8, 3, 2027}, {15, 3, 2027}, {18, 3, 2027}},
         3,
         day(24, 3, 2027),
         true},
        {"one duty only: a day", {{1, 3, 2027}}, 0, day(1, 3, 2027), true},
        {"the next date impossible: the next real one ends it",
         {{29, 4, 2027}, {31, 4, 2027}, {2, 5, 2027}},
         0,
         day(1, 5, 2027),
         false},
        {"the impossible date itself", {{29, 4, 2027}, {31, 4, 2027}, {2, 5, 2027}}, 1, std::nullopt, false},
        // 0.4 counted as days is 31 March, the start itself; -1.4 is 30 March, before it.
        {"the next date the same day as counted",
         {{31, 3, 2027}, {0, 4, 2027}, {7, 4, 2027}},
         0,
         day(6, 4, 2027),
         false},
        {"the next date earlier as counted", {{31, 3, 2027}, {-1, 4, 2027}}, 0, day(31, 3, 2027), true},
        {"only impossible dates after it: the last duty",
         {{1, 3, 2027}, {8, 3, 2027}, {32, 3, 2027}, {1, 13, 2027}},
         1,
         day(14, 3, 2027),
         true},
        {"the last duty's period stops at the last year published",
         {{13, 12, 2999}, {20, 12, 2999}, {27, 12, 2999}},
         2,
         day(31, 12, 2999),
         true},
    };
    for (const Case& c : cases) {
        const roster::DutyCollection duties = rosterOf(c.dates);
        const std::optional<DutyPeriod> period = dutyPeriod(duties, c.index);
        EXPECT_EQ(text(period ? std::optional<Day>(period->last) : std::nullopt), text(c.last)) << c.name;
        if (period) {
            EXPECT_EQ(period->lastOfRoster, c.lastOfRoster) << c.name;
        }
    }
}

// Until when a roster has duties: its last real duty's period.
TEST(DutyPeriodsTest, TheLastDutyPeriodIsThatOfTheLastRealDate) {
    const std::optional<DutyPeriod> weekly =
        lastDutyPeriod(rosterOf({{1, 3, 2027}, {8, 3, 2027}, {15, 3, 2027}, {31, 4, 2027}, {0, 5, 2027}}));
    ASSERT_TRUE(weekly);
    EXPECT_EQ(weekly->index, 2u);
    EXPECT_EQ(text(weekly->first), "15.03.2027");
    EXPECT_EQ(text(weekly->last), "21.03.2027");
    EXPECT_TRUE(weekly->lastOfRoster);
    EXPECT_FALSE(lastDutyPeriod(rosterOf({})));
    EXPECT_FALSE(lastDutyPeriod(rosterOf({{31, 4, 2027}})));
}

TEST(DutyPeriodsTest, TheDutyInForceOnADay) {
    const roster::DutyCollection weekly =
        rosterOf({{1, 3, 2027}, {8, 3, 2027}, {15, 3, 2027}, {31, 4, 2027}, {22, 3, 2027}});
    struct Case {
        Day day;
        std::optional<std::size_t> index;
    } cases[] = {
        {day(28, 2, 2027), std::nullopt},  // before the first duty
        {day(1, 3, 2027), 0},              // its first day
        {day(7, 3, 2027), 0},              // the day before the next
        {day(8, 3, 2027), 1},
        {day(22, 3, 2027), 3},  // the last (the impossible 31.04 sorts after it)
        {day(28, 3, 2027), 3},  // the last day of its period, a week
        {day(29, 3, 2027), std::nullopt},
        {day(1, 5, 2027), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(dutyInForceOn(weekly, c.day), c.index) << text(c.day);
    EXPECT_FALSE(dutyInForceOn(rosterOf({}), day(1, 3, 2027)));
    // An impossible date is never in force: the duty before it is.
    EXPECT_EQ(dutyInForceOn(rosterOf({{29, 4, 2027}, {31, 4, 2027}, {2, 5, 2027}}), day(1, 5, 2027)), 0u);
}

// The duties a listing from one day to another shows: the one in force on the first day on.
TEST(DutyPeriodsTest, TheDutiesInForceBetweenTwoDays) {
    const roster::DutyCollection duties =
        rosterOf({{1, 3, 2027}, {8, 3, 2027}, {31, 4, 2027}, {15, 3, 2027}});
    struct Case {
        std::optional<sys::Date> from, to;
        std::size_t first, end;
    } cases[] = {
        {std::nullopt, std::nullopt, 0, 4},
        {sys::Date{2027, 3, 10}, std::nullopt, 1, 4},
        {sys::Date{2027, 3, 10}, sys::Date{2027, 3, 14}, 1, 2},
        {sys::Date{2027, 2, 1}, sys::Date{2027, 2, 28}, 0, 0},
        {sys::Date{2027, 3, 21}, std::nullopt, 2, 4},  // the last duty's week
        {sys::Date{2027, 3, 22}, std::nullopt, 3, 4},  // past it: only the impossible row after
        {sys::Date{2027, 5, 1}, std::nullopt, 4, 4},
    };
    for (const Case& c : cases) {
        const DutyRange range = dutiesInForceBetween(duties, c.from, c.to);
        EXPECT_EQ(range.first, c.first) << (c.from ? sys::formatDate(*c.from) : "-");
        EXPECT_EQ(range.end, c.end) << (c.from ? sys::formatDate(*c.from) : "-");
    }
}

}  // namespace
}  // namespace schedule
