#include "schedule/rotation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pharmacies/own_duty_marker.h"
#include "schedule/duty_periods.h"
#include "schedule/polish_holidays.h"
#include "shared/program_state.h"
#include "text/cp852.h"

namespace schedule {
namespace {

using namespace text::literals;

// A duty as "D.M.RRRR A/B/C/D" with empty lines left empty between the slashes.
std::string shownDuty(const roster::DutyRecord& d) {
    std::string s =
        std::to_string(d.Day) + "." + std::to_string(d.Month) + "." + std::to_string(d.Year) + " ";
    // Empty lines still get their slash, so the position of a name shows which line holds it: one
    // name in the first line gives "A///", and "A//B/" would have B in the third.
    for (std::size_t i = 0; i < roster::kLineCount; ++i) {
        if (i) s += "/";
        s += text::cp852ToUtf8(d.line(i).text());
    }
    return s;
}

std::vector<std::string> shown(const RotationDuties& r) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < r.duties.count(); ++i) out.push_back(shownDuty(r.duties.record(i)));
    return out;
}

// Sets only the names, the range and the mode. Start, pharmacies per duty, days per duty and the
// kind of days keep the defaults of Rotation, which the "daily" case pins down as the first name,
// one, one and every day.
Rotation rotation(std::vector<std::string> names, sys::Date first, sys::Date last) {
    Rotation r;
    r.pharmacies = std::move(names);
    r.first = first;
    r.last = last;
    r.mode = shared::kModeOneLine;
    return r;
}

// In two-line mode the second line of a short name is filled with 20 spaces, while a slot with no
// pharmacy stays empty. The expected strings need this difference: "A/" + kBlanks + "//" has a
// blank second line and two unused ones.
const std::string kBlanks(20, ' ');

TEST(RotationTest, DutiesFollowEachOtherRoundTheCycle) {
    struct Case {
        const char* name;
        Rotation rotation;
        std::vector<std::string> duties;
    };
    // Takes the rotation by value, so the change lands on a copy and a table row can be written as
    // a single expression.
    auto with = [](Rotation r, auto change) {
        change(r);
        return r;
    };
    const std::vector<std::string> abc = {"A", "B", "C"};
    // The cycle runs on across duties and does not restart with each one: three names, two a duty,
    // give A/B, then C/A, then B/C. Skipped days do not advance it either, so A on 30 April is
    // followed by B on 4 May. The last day of the range is included, as the duty on 8 February
    // shows.
    const Case cases[] = {
        {"daily",
         rotation(abc, {2027, 1, 1}, {2027, 1, 5}),
         {"1.1.2027 A///", "2.1.2027 B///", "3.1.2027 C///", "4.1.2027 A///", "5.1.2027 B///"}},
        {"weekly",
         with(rotation(abc, {2027, 1, 1}, {2027, 1, 31}), [](Rotation& r) { r.daysPerDuty = 7; }),
         {"1.1.2027 A///", "8.1.2027 B///", "15.1.2027 C///", "22.1.2027 A///", "29.1.2027 B///"}},
        {"every third day",
         with(rotation(abc, {2027, 1, 30}, {2027, 2, 8}), [](Rotation& r) { r.daysPerDuty = 3; }),
         {"30.1.2027 A///", "2.2.2027 B///", "5.2.2027 C///", "8.2.2027 A///"}},
        {"two a duty",
         with(rotation(abc, {2027, 1, 1}, {2027, 1, 3}), [](Rotation& r) { r.perDuty = 2; }),
         {"1.1.2027 A/B//", "2.1.2027 C/A//", "3.1.2027 B/C//"}},
        {"four a duty",
         with(rotation({"A", "B", "C", "D", "E"}, {2027, 1, 1}, {2027, 1, 2}),
              [](Rotation& r) { r.perDuty = 4; }),
         {"1.1.2027 A/B/C/D", "2.1.2027 E/A/B/C"}},
        {"two-line mode",
         with(rotation(abc, {2027, 1, 1}, {2027, 1, 2}),
              [](Rotation& r) {
                  // Each pharmacy takes two of the four lines in this mode, so two a duty fill the
                  // record.
                  r.mode = shared::kModeTwoLines;
                  r.perDuty = 2;
              }),
         {"1.1.2027 A/" + kBlanks + "/B/" + kBlanks, "2.1.2027 C/" + kBlanks + "/A/" + kBlanks}},
        {"two-line mode, one a duty",
         with(rotation(abc, {2027, 1, 1}, {2027, 1, 1}), [](Rotation& r) { r.mode = shared::kModeTwoLines; }),
         {"1.1.2027 A/" + kBlanks + "//"}},
        {"start in the middle",
         with(rotation(abc, {2027, 1, 1}, {2027, 1, 4}), [](Rotation& r) { r.start = 1; }),
         {"1.1.2027 B///", "2.1.2027 C///", "3.1.2027 A///", "4.1.2027 B///"}},
        {"across a leap day",
         rotation(abc, {2028, 2, 28}, {2028, 3, 1}),
         {"28.2.2028 A///", "29.2.2028 B///", "1.3.2028 C///"}},
        {"across a year end",
         rotation(abc, {2026, 12, 30}, {2027, 1, 2}),
         {"30.12.2026 A///", "31.12.2026 B///", "1.1.2027 C///", "2.1.2027 A///"}},
        {"working days",
         with(rotation(abc, {2027, 4, 30}, {2027, 5, 7}),
              [](Rotation& r) { r.days = RotationDays::WorkingDays; }),
         // 1 May is a Saturday and 3 May a holiday.
         {"30.4.2027 A///", "4.5.2027 B///", "5.5.2027 C///", "6.5.2027 A///", "7.5.2027 B///"}},
        {"days off",
         with(rotation(abc, {2027, 4, 30}, {2027, 5, 9}),
              [](Rotation& r) { r.days = RotationDays::DaysOff; }),
         {"1.5.2027 A///", "2.5.2027 B///", "3.5.2027 C///", "8.5.2027 A///", "9.5.2027 B///"}},
        {"every second day off",
         with(rotation(abc, {2027, 5, 1}, {2027, 5, 16}),
              [](Rotation& r) {
                  // daysPerDuty counts only the days of the chosen kind, not calendar days. The
                  // days off here are 1, 2, 3, 8, 9, 15 and 16 May, and every second one of them
                  // gives 1, 3, 9 and 16.
                  r.days = RotationDays::DaysOff;
                  r.daysPerDuty = 2;
              }),
         {"1.5.2027 A///", "3.5.2027 B///", "9.5.2027 C///", "16.5.2027 A///"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = makeRotation(c.rotation);
        // Stops the test on a refusal, because the checks below dereference the result.
        ASSERT_TRUE(made) << text::cp852ToUtf8(made.error().reason);
        EXPECT_EQ(shown(*made), c.duties);
        EXPECT_TRUE(made->cutNames.empty());
    }
}

TEST(RotationTest, AYearOfDailyDutiesComesOutInDateOrder) {
    auto made = makeRotation(rotation({"A", "B", "C", "D", "E", "F"}, {2027, 1, 1}, {2027, 12, 31}));
    ASSERT_TRUE(made);
    ASSERT_EQ(made->duties.count(), 365u);
    EXPECT_EQ(shownDuty(made->duties.record(made->duties.count() - 1)), "31.12.2027 E///");  // 364 % 6 == 4
    for (std::size_t i = 1; i < made->duties.count(); ++i)
        EXPECT_LT(roster::compareDates(made->duties.dateAt(i - 1), made->duties.dateAt(i)), 0);
}

TEST(RotationTest, WorkingDaysAndDaysOffTogetherFillEveryDayOnce) {
    for (int year : {2024, 2025, 2027}) {
        SCOPED_TRACE(year);
        Rotation working = rotation({"A", "B"}, {year, 1, 1}, {year, 12, 31});
        working.days = RotationDays::WorkingDays;
        Rotation off = rotation({"C", "D", "E"}, {year, 1, 1}, {year, 12, 31});
        off.days = RotationDays::DaysOff;
        auto a = makeRotation(working);
        auto b = makeRotation(off);
        ASSERT_TRUE(a && b);
        std::set<Day> days;
        for (const auto* set : {&a->duties, &b->duties})
            for (std::size_t i = 0; i < set->count(); ++i) {
                const roster::DutyDate d = set->dateAt(i);
                EXPECT_TRUE(days.insert(toDay(sys::Date{d.Year, d.Month, d.Day})).second);
            }
        const auto length = (toDay(sys::Date{year, 12, 31}) - toDay(sys::Date{year, 1, 1})).count() + 1;
        EXPECT_EQ(static_cast<long>(days.size()), length);
        // Easter Monday is a day off, the day after Corpus Christi a working day.
        const sys::Date easterMonday = toDate(toDay(easterSunday(year)) + std::chrono::days{1});
        bool found = false;
        for (std::size_t i = 0; i < b->duties.count(); ++i)
            found |= b->duties.dateAt(i).Day == easterMonday.day &&
                     b->duties.dateAt(i).Month == easterMonday.month;
        EXPECT_TRUE(found);
    }
}

TEST(RotationTest, NamesLongerThanTheLinesAreCutAsTheEditorCutsThem) {
    const std::string fifty(50, 'X');
    const std::string ninety(90, 'Y');
    Rotation oneLine = rotation({fifty, "B"}, {2027, 1, 1}, {2027, 1, 1});
    auto a = makeRotation(oneLine);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->duties.record(0).Line1.text(), std::string(40, 'X'));
    EXPECT_EQ(a->cutNames, std::vector<std::string>{fifty});

    Rotation twoLines = rotation({fifty, ninety}, {2027, 1, 1}, {2027, 1, 1});
    twoLines.mode = shared::kModeTwoLines;
    twoLines.perDuty = 2;
    auto b = makeRotation(twoLines);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->duties.record(0).Line1.text(), std::string(40, 'X'));
    EXPECT_EQ(b->duties.record(0).Line2.text(), std::string(10, 'X'));
    EXPECT_EQ(b->duties.record(0).Line3.text(), std::string(40, 'Y'));
    EXPECT_EQ(b->duties.record(0).Line4.text(), std::string(40, 'Y'));
    EXPECT_EQ(b->cutNames, std::vector<std::string>{ninety});
}

TEST(RotationTest, TheOwnDutyMarkerTakesADutyOfItsOwn) {
    const std::string marker(pharmacies::OwnDutyMarker);
    auto made = makeRotation(rotation({"A", marker}, {2027, 1, 1}, {2027, 1, 2}));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->duties.record(1).Line1.text(), marker);
}

TEST(RotationTest, AnImpossibleRotationIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        Rotation rotation;
        std::string_view says;
    };
    auto with = [](Rotation r, auto change) {
        change(r);
        return r;
    };
    const Rotation base = rotation({"A", "B", "C"}, {2027, 1, 1}, {2027, 12, 31});
    const Case cases[] = {
        {"no pharmacies", with(base, [](Rotation& r) { r.pharmacies.clear(); }), "pusta"},
        {"more a duty than chosen",
         with(base,
              [](Rotation& r) {
                  r.pharmacies.resize(2);
                  r.perDuty = 3;
              }),
         "Na dyżur przypadają 3 apteki, a wybrano tylko 2"},
        {"four a duty, three chosen",
         with(base,
              [](Rotation& r) {
                  r.pharmacies.resize(3);
                  r.perDuty = 4;
              }),
         "Na dyżur przypadają 4 apteki, a wybrano tylko 3"},
        {"five a duty", with(base, [](Rotation& r) { r.perDuty = 5; }), "od 1 do 4"},
        {"three a duty in two-line mode",
         with(base,
              [](Rotation& r) {
                  r.mode = shared::kModeTwoLines;
                  r.perDuty = 3;
              }),
         "od 1 do 2"},
        {"none a duty", with(base, [](Rotation& r) { r.perDuty = 0; }), "od 1 do 4"},
        {"no days", with(base, [](Rotation& r) { r.daysPerDuty = 0; }), "co najmniej 1"},
        {"negative days", with(base, [](Rotation& r) { r.daysPerDuty = -7; }), "co najmniej 1"},
        {"first after last",
         with(base,
              [](Rotation& r) {
                  r.first = {2028, 1, 1};
              }),
         "późniejszy"},
        {"more than 20 years",
         with(base,
              [](Rotation& r) {
                  r.last = {2047, 1, 1};
              }),
         "20 lat"},
        {"no mode", with(base, [](Rotation& r) { r.mode = shared::kModeNone; }), "tryb"},
        {"start outside", with(base, [](Rotation& r) { r.start = 3; }), "rozpoczynająca"},
        {"own duty shared",
         with(base,
              [](Rotation& r) {
                  r.pharmacies.push_back(std::string(pharmacies::OwnDutyMarker));
                  r.perDuty = 2;
              }),
         "DYŻUR WŁASNY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = makeRotation(c.rotation);
        ASSERT_FALSE(made);
        EXPECT_NE(text::cp852ToUtf8(made.error().reason).find(c.says), std::string::npos)
            << text::cp852ToUtf8(made.error().reason);
    }
    // Exactly twenty years is allowed.
    EXPECT_TRUE(makeRotation(with(base, [](Rotation& r) { r.last = {2046, 12, 31}; })));
}

}  // namespace
}  // namespace schedule
