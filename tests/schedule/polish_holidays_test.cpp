#include "schedule/polish_holidays.h"

#include <gtest/gtest.h>

#include <string>

#include "schedule/duty_periods.h"

namespace schedule {
namespace {

// Dates are compared as text so that a failed check prints something readable. Nothing is padded:
// 1 January 2027 becomes 1.1.2027.
std::string text(const sys::Date& d) {
    return std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year);
}

sys::Date addDays(const sys::Date& date, int count) {
    return toDate(toDay(date) + std::chrono::days{count});
}

// Easter and the feasts that move with it, checked against published calendars.
struct MovableCase {
    int year;
    sys::Date easter, pentecost, corpusChristi;
};

// Dates are written year, month, day. Pentecost is 49 days after Easter and Corpus Christi 60: in
// 2024 31 March leads to 19 May and 30 May. 2038 has Easter on 25 April, the latest date it can
// fall on.
constexpr MovableCase kMovable[] = {
    {2024, {2024, 3, 31}, {2024, 5, 19}, {2024, 5, 30}}, {2025, {2025, 4, 20}, {2025, 6, 8}, {2025, 6, 19}},
    {2027, {2027, 3, 28}, {2027, 5, 16}, {2027, 5, 27}}, {2038, {2038, 4, 25}, {2038, 6, 13}, {2038, 6, 24}},
    {2000, {2000, 4, 23}, {2000, 6, 11}, {2000, 6, 22}}, {2019, {2019, 4, 21}, {2019, 6, 9}, {2019, 6, 20}},
};

TEST(PolishHolidaysTest, MovableFeastsFollowEaster) {
    for (const MovableCase& c : kMovable) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(text(easterSunday(c.year)), text(c.easter));
        for (const sys::Date& d : {c.easter, addDays(c.easter, 1), c.pentecost, c.corpusChristi})
            EXPECT_TRUE(isPublicHoliday(d)) << text(d);
        // Neither Holy Saturday nor the Monday after Pentecost is a day off by law.
        EXPECT_FALSE(isPublicHoliday(addDays(c.easter, -1)));
        EXPECT_FALSE(isPublicHoliday(addDays(c.pentecost, 1)));
    }
}

TEST(PolishHolidaysTest, YearListsEveryHolidayInDateOrder) {
    struct Case {
        int year;
        std::size_t count;
    };
    // Christmas Eve counts from 2025 on.
    for (const Case c : {Case{2024, 13}, Case{2025, 14}, Case{2027, 14}, Case{2038, 14}}) {
        SCOPED_TRACE(c.year);
        const auto list = publicHolidays(c.year);
        ASSERT_EQ(list.size(), c.count);
        for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LT(toDay(list[i - 1].date), toDay(list[i].date));
        for (const auto& h : list) {
            EXPECT_TRUE(isPublicHoliday(h.date)) << text(h.date);
            EXPECT_FALSE(h.name.empty());
        }
        EXPECT_EQ(text(list.front().date), text({c.year, 1, 1}));
        EXPECT_EQ(text(list.back().date), text({c.year, 12, 26}));
    }
}

TEST(PolishHolidaysTest, DaysOffAreWeekendsAndHolidays) {
    struct Case {
        sys::Date day;
        bool holiday;
        bool dayOff;
    };
    // The two flags differ on an ordinary weekend, which is a day off but no holiday. 15 August
    // 2027 is a Sunday, and the Monday after it stays a working day: a holiday lost to a weekend
    // moves nowhere.
    const Case cases[] = {
        {{2027, 1, 1}, true, true},      // Friday, New Year
        {{2027, 1, 4}, false, false},    // Monday
        {{2027, 1, 6}, true, true},      // Wednesday, Epiphany
        {{2027, 1, 9}, false, true},     // Saturday
        {{2027, 1, 10}, false, true},    // Sunday
        {{2027, 5, 3}, true, true},      // Monday, Constitution Day
        {{2027, 8, 16}, false, false},   // the Monday after 15 August
        {{2027, 11, 11}, true, true},    // Thursday
        {{2024, 12, 24}, false, false},  // Tuesday, not yet a holiday
        {{2025, 12, 24}, true, true},    // Wednesday
        {{2027, 12, 27}, false, false},  // Monday after Christmas
        {{2024, 2, 29}, false, false},   // Thursday, leap day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.day));
        EXPECT_EQ(isPublicHoliday(c.day), c.holiday);
        EXPECT_EQ(isDayOff(c.day), c.dayOff);
    }
}

// The dates the rotations step through, as std::chrono counts them from and back to the program's dates.
TEST(CalendarDayTest, StepsAcrossMonthEndsLeapDaysAndYearEnds) {
    struct Case {
        sys::Date from;
        int days;
        sys::Date to;
    };
    const Case cases[] = {
        {{2024, 2, 28}, 1, {2024, 2, 29}},   {{2024, 2, 29}, 1, {2024, 3, 1}},
        {{2023, 2, 28}, 1, {2023, 3, 1}},    {{2100, 2, 28}, 1, {2100, 3, 1}},
        {{2000, 2, 28}, 1, {2000, 2, 29}},   {{2026, 12, 31}, 1, {2027, 1, 1}},
        {{2027, 1, 1}, 364, {2027, 12, 31}}, {{2028, 1, 1}, 365, {2028, 12, 31}},
        {{2027, 3, 1}, -1, {2027, 2, 28}},   {{1970, 1, 1}, 0, {1970, 1, 1}},
        {{1969, 12, 31}, 1, {1970, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.from) + " + " + std::to_string(c.days));
        EXPECT_EQ(text(addDays(c.from, c.days)), text(c.to));
    }
    EXPECT_EQ(std::chrono::weekday{toDay(sys::Date{2027, 1, 1})}, std::chrono::Friday);
    EXPECT_EQ(std::chrono::weekday{toDay(sys::Date{1969, 12, 29})}, std::chrono::Monday);  // before the epoch
}

}  // namespace
}  // namespace schedule
