#include "schedule/roster_end.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/duty_dates.h"
#include "sys/calendar_date.h"

namespace schedule {
namespace {

using testing_support::rosterOf;

std::string said(const roster::DutyCollection& duties, sys::Date today) {
    const std::optional<RosterEnd> end = rosterEndOn(duties, today);
    return end ? rosterEndText(*end) : std::string("-");
}

TEST(RosterEnd, WarnsWithinFourteenDaysAndOnceTheLastPeriodIsOver) {
    // Daily to 6 January 2027; every other day to 7 January (its last duty lasts two days, to the 8th).
    const auto daily = rosterOf({{4, 1, 2027}, {5, 1, 2027}, {6, 1, 2027}});
    const auto everyOther = rosterOf({{1, 1, 2027}, {3, 1, 2027}, {5, 1, 2027}, {7, 1, 2027}});
    const std::string soon = "Lista dyżurów kończy się 06.01.2027: dopisz następne dyżury";
    const std::string ended =
        "Lista dyżurów skończyła się 06.01.2027: brak dyżuru w mocy, pilnie dopisz następne dyżury";
    struct Case {
        const roster::DutyCollection& duties;
        sys::Date today;
        std::string text;
    } cases[] = {
        {daily, {2026, 12, 22}, "-"},   // 15 days of duties after today
        {daily, {2026, 12, 23}, "-"},   // 14
        {daily, {2026, 12, 24}, soon},  // 13
        {daily, {2027, 1, 5}, soon},    // 1
        {daily, {2027, 1, 6}, soon},    // the last day
        {daily, {2027, 1, 7}, ended},   // one period after
        {daily, {2030, 1, 1}, ended},
        {everyOther, {2027, 1, 8}, "Lista dyżurów kończy się 08.01.2027: dopisz następne dyżury"},
        {everyOther,
         {2027, 1, 9},
         "Lista dyżurów skończyła się 08.01.2027: brak dyżuru w mocy, pilnie dopisz następne dyżury"},
    };
    for (const auto& c : cases) EXPECT_EQ(said(c.duties, c.today), c.text) << sys::formatDate(c.today);
}

TEST(RosterEnd, ARosterWithoutTwoRealDutiesHasNoEnd) {
    EXPECT_EQ(said(rosterOf({}), {2027, 1, 7}), "-");
    EXPECT_EQ(said(rosterOf({{6, 1, 2027}}), {2030, 1, 7}), "-");
    // An impossible date is no duty: it neither makes a second one nor ends the roster.
    EXPECT_EQ(said(rosterOf({{6, 1, 2027}, {31, 2, 2027}}), {2030, 1, 7}), "-");
    EXPECT_EQ(said(rosterOf({{5, 1, 2027}, {6, 1, 2027}, {31, 2, 2027}}), {2027, 1, 7}),
              "Lista dyżurów skończyła się 06.01.2027: brak dyżuru w mocy, pilnie dopisz następne dyżury");
}

}  // namespace
}  // namespace schedule
