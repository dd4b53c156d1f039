#include "publish/published_duty.h"

#include <gtest/gtest.h>

#include "publish/polish_holiday_names.h"
#include "publish/schedule_rows.h"
#include "publish_fixture.h"

namespace publish {
namespace {

using publish_test::day;
using publish_test::makeRoster;

TEST(PublishedDutyTest, OnlyRealCalendarDatesArePublished) {
    struct Case {
        roster::DutyDate date;
        bool real;
    };
    // 29 February exists in the leap year 2028 but not in 2027. Zero, negative and too large parts
    // are refused, as is a year far beyond the calendar type, while the year 98 is accepted.
    const Case cases[] = {
        {{29, 2, 2028}, true},  {{29, 2, 2027}, false},      {{31, 4, 2027}, false}, {{0, 1, 2027}, false},
        {{1, 13, 2027}, false}, {{1, 0, 2027}, false},       {{-1, 1, 2027}, false}, {{1, 1, 98}, true},
        {{31, 12, 2027}, true}, {{1, 1, 2147483647}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toDay(c.date).has_value(), c.real)
            << c.date.Day << "." << c.date.Month << "." << c.date.Year;
}

bool sameDuty(const PublishedDuty& a, const PublishedDuty& b) {
    return a.start == b.start && a.last == b.last && a.lines == b.lines && a.ownDuty == b.ownDuty;
}

// An output of some days reads only the duties around them from the roster: the same duties, with the
// same periods, as the whole roster published gives for those days, impossible dates skipped as
// there; and the first and last duty for days open at an end.
TEST(PublishedDutyTest, TheDutiesOfSomeDaysAreThoseOfTheWholeRoster) {
    auto roster = makeRoster({{1, 1, 98, {"STARY"}},
                              {1, 3, 2027, {"A"}},
                              {31, 4, 2027, {"NIEMOŻLIWY"}},
                              {5, 3, 2027, {"DYŻUR WŁASNY"}},
                              {10, 3, 2027, {"C"}},
                              {20, 3, 2027, {"D"}},
                              {1, 5, 2027, {"E"}},
                              {30, 2, 2028, {"NIEMOŻLIWY"}}});
    const std::vector<std::string> own = {"WLASNA", "", "", ""};
    const std::vector<PublishedDuty> all = publishedDuties(*roster, own);
    ASSERT_EQ(all.size(), 6u);
    struct Case {
        Day from, to;
        std::size_t after;
        std::size_t first, end;  // the slice of all
    } cases[] = {
        {day(1, 1, 1990), day(31, 12, 1990), 0, 0, 1},
        {day(5, 3, 2027), day(5, 3, 2027), 0, 2, 3},
        {day(6, 3, 2027), day(15, 3, 2027), 0, 2, 4},
        {day(6, 3, 2027), day(6, 3, 2027), 3, 2, 6},
        {day(4, 5, 2027), day(30, 6, 2027), 3, 5, 6},
        {day(1, 1, 50), day(1, 1, 60), 1, 0, 1},
        // The last duty lasts the roster's most common gap (here the shortest of gaps seen once: 4 days).
        {day(5, 5, 2027), day(30, 6, 2027), 3, 6, 6},
        {day(1, 1, 97), day(1, 1, 97), 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto got = publishedDutiesBetween(*roster, own, c.from, c.to, c.after);
        ASSERT_EQ(got.size(), c.end - c.first) << dateText(c.from);
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(sameDuty(got[i], all[c.first + i])) << i;
    }
    const auto ends = publishedEnds(*roster, own);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(sameDuty(ends[0], all.front()));
    EXPECT_TRUE(sameDuty(ends[1], all.back()));
    EXPECT_EQ(publishedEnds(*makeRoster({{1, 3, 2027, {"A"}}}), own).size(), 1u);
    EXPECT_TRUE(publishedEnds(*makeRoster({}), own).empty());
}

TEST(PublishedDutyTest, DatesAndWeekdaysInPolish) {
    EXPECT_EQ(dateText(day(5, 3, 2027)), "05.03.2027");
    const std::pair<int, std::string_view> week[] = {{1, "poniedziałek"}, {2, "wtorek"}, {3, "środa"},
                                                     {4, "czwartek"},     {5, "piątek"}, {6, "sobota"},
                                                     {7, "niedziela"}};
    // 1 March 2027 is a Monday.
    for (auto [d, name] : week) EXPECT_EQ(weekdayName(day(d, 3, 2027)), name) << d;
    EXPECT_TRUE(isWeekend(day(6, 3, 2027)));
    EXPECT_FALSE(isWeekend(day(5, 3, 2027)));
}

TEST(PublishedDutyTest, EachDutyEndsTheDayBeforeTheNextRealOne) {
    auto roster = makeRoster({{1, 3, 2027, {"APTEKA A"}},
                              {31, 3, 2027, {"APTEKA B"}},
                              {31, 4, 2027, {"BEZ DATY"}},
                              {8, 4, 2027, {"APTEKA Ż", "ORŁEM  "}}});
    auto duties = publishedDuties(*roster);
    ASSERT_EQ(duties.size(), 3u);
    EXPECT_EQ(duties[0].last, day(30, 3, 2027));
    EXPECT_EQ(duties[1].last, day(7, 4, 2027));
    // The last one lasts the roster's period: of the gaps of 30 and 8 days, each seen once, the shorter.
    EXPECT_EQ(duties[2].last, day(15, 4, 2027));
    EXPECT_EQ(duties[2].lines[0], "APTEKA Ż");
    EXPECT_EQ(duties[2].lines[1], "ORŁEM");
    EXPECT_EQ(duties[2].shownLines().size(), 2u);
}

TEST(PublishedDutyTest, AnOwnDutyShowsTheOwnDutyTextAsTheBoardDoes) {
    // The second entry only begins with the marker. The whole line has to match, so it stays an
    // ordinary duty.
    auto roster = makeRoster({{1, 3, 2027, {"DYŻUR WŁASNY"}}, {2, 3, 2027, {"DYŻUR WŁASNY APTEKI"}}});
    const std::vector<std::string> own = {text::utf8ToCp852("APTEKA CENTRALNA  "), "", "RYNEK 1", ""};
    auto duties = publishedDuties(*roster, own);
    EXPECT_TRUE(duties[0].ownDuty);
    // The empty second line keeps its place, so "RYNEK 1" stays third, while trailing spaces are
    // cut.
    EXPECT_EQ(duties[0].lines, (std::array<std::string, 4>{"APTEKA CENTRALNA", "", "RYNEK 1", ""}));
    EXPECT_FALSE(duties[1].ownDuty);
    EXPECT_EQ(duties[1].lines[0], "DYŻUR WŁASNY APTEKI");
    // Without an own-duty text the marker stays, so the duty still says what it is.
    EXPECT_EQ(publishedDuties(*roster, {"", " ", "", ""})[0].lines[0], "DYŻUR WŁASNY");
    EXPECT_EQ(publishedDuties(*roster)[0].lines[0], "DYŻUR WŁASNY");
}

TEST(ScheduleRowsTest, RowsCarryTheDutyInForceAndTheMarks) {
    auto duties = publishedDuties(
        *makeRoster({{25, 2, 2027, {"A"}}, {5, 3, 2027, {"B"}}, {10, 3, 2027, {"C"}}, {15, 3, 2027, {"D"}}}));
    auto holidays = [](Day d) -> std::optional<std::string> {
        if (d == day(8, 3, 2027)) return "Święto próbne";
        return std::nullopt;
    };
    Schedule s = makeSchedule(duties, day(1, 3, 2027), day(31, 3, 2027), holidays);
    EXPECT_EQ(s.title, "Dyżury aptek — marzec 2027");
    ASSERT_EQ(s.rows.size(), 31u);
    EXPECT_EQ(s.rows[0].duty->lines[0], "A");
    EXPECT_EQ(s.rows[4].duty->lines[0], "B");
    EXPECT_EQ(s.rows[9].duty->lines[0], "C");
    // The last duty lasts the roster's period, five days here, and nothing is known after it.
    EXPECT_EQ(s.rows[14].duty->lines[0], "D");
    EXPECT_EQ(s.rows[18].duty->lines[0], "D");
    EXPECT_EQ(s.rows[19].duty, nullptr);
    EXPECT_TRUE(s.rows[5].weekend);
    EXPECT_EQ(s.rows[7].holiday, "Święto próbne");
    EXPECT_FALSE(s.rows[6].holiday);
}

TEST(ScheduleRowsTest, Titles) {
    // A whole month is titled by its name, and in 2028 February is whole only with the 29th.
    EXPECT_EQ(scheduleTitle(day(1, 2, 2028), day(29, 2, 2028)), "Dyżury aptek — luty 2028");
    // One day short of the month's end, so the title gives both dates.
    EXPECT_EQ(scheduleTitle(day(1, 2, 2027), day(27, 2, 2027)), "Dyżury aptek — od 01.02.2027 do 27.02.2027");
    // Two whole months are still a range, as a month name fits a single month only.
    EXPECT_EQ(scheduleTitle(day(1, 12, 2027), day(31, 1, 2028)),
              "Dyżury aptek — od 01.12.2027 do 31.01.2028");
}

TEST(ScheduleRowsTest, PolandsHolidaysAreMarkedByName) {
    HolidayNames names = polishHolidayNames();
    EXPECT_EQ(names(day(28, 3, 2027)), "Wielkanoc");
    EXPECT_EQ(names(day(29, 3, 2027)), "Poniedziałek Wielkanocny");
    EXPECT_EQ(names(day(11, 11, 2027)), "Narodowe Święto Niepodległości");
    // Christmas Eve became a public holiday in Poland in 2025, so the answer depends on the year
    // as well as the day.
    EXPECT_EQ(names(day(24, 12, 2024)), std::nullopt);
    EXPECT_TRUE(names(day(24, 12, 2025)).has_value());
    EXPECT_EQ(names(day(2, 3, 2027)), std::nullopt);
}

}  // namespace
}  // namespace publish
