// Days and periods as people say them: every weekday and month in the forms "od" and "do" take.
#include "publish/spoken_date.h"

#include <gtest/gtest.h>

#include "publish_fixture.h"

namespace publish {
namespace {

using publish_test::day;

TEST(SpokenDateTest, ADayHasItsWeekdayAndTheMonthOfIt) {
    struct Case {
        Day day;
        const char* said;
    };
    const Case cases[] = {
        {day(4, 1, 2027), "poniedziałek, 4 stycznia 2027"},
        {day(2, 2, 2027), "wtorek, 2 lutego 2027"},
        {day(3, 3, 2027), "środa, 3 marca 2027"},
        {day(1, 4, 2027), "czwartek, 1 kwietnia 2027"},
        {day(7, 5, 2027), "piątek, 7 maja 2027"},
        {day(5, 6, 2027), "sobota, 5 czerwca 2027"},
        {day(4, 7, 2027), "niedziela, 4 lipca 2027"},
        {day(31, 8, 2027), "wtorek, 31 sierpnia 2027"},
        {day(30, 9, 2027), "czwartek, 30 września 2027"},
        {day(15, 10, 2027), "piątek, 15 października 2027"},
        {day(11, 11, 2027), "czwartek, 11 listopada 2027"},
        {day(24, 12, 2027), "piątek, 24 grudnia 2027"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spokenDay(c.day), c.said);
        // A duty of one day is said as that day.
        EXPECT_EQ(spokenPeriod(c.day, c.day), c.said);
    }
}

TEST(SpokenDateTest, APeriodSaysBothEndsWithTheirWeekdaysAfterOdAndDo) {
    struct Case {
        Day from, to;
        const char* said;
    };
    const Case cases[] = {
        {day(4, 1, 2027), day(10, 1, 2027), "od poniedziałku 4 stycznia do niedzieli 10 stycznia 2027"},
        {day(5, 1, 2027), day(6, 1, 2027), "od wtorku 5 stycznia do środy 6 stycznia 2027"},
        {day(6, 1, 2027), day(7, 1, 2027), "od środy 6 stycznia do czwartku 7 stycznia 2027"},
        {day(7, 1, 2027), day(8, 1, 2027), "od czwartku 7 stycznia do piątku 8 stycznia 2027"},
        {day(8, 1, 2027), day(9, 1, 2027), "od piątku 8 stycznia do soboty 9 stycznia 2027"},
        {day(9, 1, 2027), day(10, 1, 2027), "od soboty 9 stycznia do niedzieli 10 stycznia 2027"},
        {day(10, 1, 2027), day(11, 1, 2027), "od niedzieli 10 stycznia do poniedziałku 11 stycznia 2027"},
        {day(26, 2, 2027), day(4, 3, 2027), "od piątku 26 lutego do czwartku 4 marca 2027"},
        // Into the next year: each end with its own.
        {day(27, 12, 2027), day(2, 1, 2028), "od poniedziałku 27 grudnia 2027 do niedzieli 2 stycznia 2028"},
    };
    for (const Case& c : cases) EXPECT_EQ(spokenPeriod(c.from, c.to), c.said);
}

}  // namespace
}  // namespace publish
