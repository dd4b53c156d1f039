/*
 * Drives the calendar window on a headless screen and checks the text and colours it draws, the
 * months that keys and triangles lead to, and the dates that clicks broadcast. A test fixes today
 * and builds the window with open, queues input on term and calls run; queued input has no effect
 * on the screen until then. Results are read from the screen, from the view's month and year, or
 * from the receiver that sits beside the window on the desktop. Two tests hand events straight to
 * the view instead, to see what it does to the event itself.
 */
#include "calendar/calendar_window.h"

#include <gtest/gtest.h>

#include <string>

#include "calendar/calendar_view.h"
#include "calendar_screen.h"
#include "tv/core/keys.h"
#include "tv/views/window.h"

namespace {

using namespace calendar_screen;

TEST_F(CalendarScreen, ShowsTodaysMonthInItsWindowAtTheTopLeft) {
    open(22, 12, 2026);
    EXPECT_EQ(term.text(kWindowOnScreen), lines({
                                              "╔══════ KALENDARZ ═══════╗",
                                              "║  Grudzień    2026 ▲▼   ║",
                                              "║  Ni Po Wt Śr Cz Pi So  ║",
                                              "║         1  2  3  4  5  ║",
                                              "║   6  7  8  9 10 11 12  ║",
                                              "║  13 14 15 16 17 18 19  ║",
                                              "║  20 21 22 23 24 25 26  ║",
                                              "║  27 28 29 30 31        ║",
                                              "║                        ║",
                                              "╚════════════════════════╝",
                                          }));
    // Active cyan frame; no shadow right of it or below it, where the desktop pattern goes on.
    EXPECT_EQ(term.attr(0, 1), 0x3F);
    // The rectangle's far edges are exclusive, so a window ending at (26,11) has its bottom right
    // corner at (25,10).
    EXPECT_EQ(term.attr(25, 10), 0x3F);
    EXPECT_EQ(term.charAt(26, 2), U'░');
    EXPECT_EQ(term.charAt(1, 11), U'░');
    // A shadow could leave the pattern character alone and change only its colour, so both
    // neighbours are also compared with (40,12), a desktop cell far from the window.
    EXPECT_EQ(term.attr(26, 2), term.attr(40, 12));
    EXPECT_EQ(term.attr(1, 11), term.attr(40, 12));
}

// Every cell of the month view is in the normal colour except the two of today's number.
void expectOnlyHighlighted(const tv::HeadlessBackend& term, tv::Point firstDigit) {
    // firstDigit is a screen point, so callers convert with at(). Blank cells are checked too,
    // which catches a highlight that is too wide or left over from another month.
    for (int y = kViewOnScreen.a.y; y < kViewOnScreen.b.y; ++y)
        for (int x = kViewOnScreen.a.x; x < kViewOnScreen.b.x; ++x) {
            // A day takes two cells even when it has one digit, so the blank before the digit is
            // highlighted as well. For at(6, 5) these are the screen cells (9,7) and (10,7).
            const bool today = y == firstDigit.y && (x == firstDigit.x || x == firstDigit.x + 1);
            EXPECT_EQ(term.attr(x, y), today ? kTodayAttr : kNormalAttr) << "cell " << x << ',' << y;
        }
}

// December 2026 begins on a Tuesday, two cells into the grid, so the 22nd has index 2 + 21 = 23:
// week row 3, column 2. Cells are three columns apart and the weeks start at y = 2, which gives
// (6,5).
TEST_F(CalendarScreen, HighlightsTodaysNumber) {
    open(22, 12, 2026);
    expectOnlyHighlighted(term, at(6, 5));  // Tuesday of the fourth week
}

// March 2024 begins on a Friday, so 5 blank cells and 31 days need 36 cells, one more than five
// rows hold.
TEST_F(CalendarScreen, ShowsASixRowMonthAndHighlightsTodayInIt) {
    open(15, 3, 2024);
    EXPECT_EQ(viewText(), lines({
                              "Marzec      2024 ▲▼ ",
                              "Ni Po Wt Śr Cz Pi So",
                              "                1  2",
                              " 3  4  5  6  7  8  9",
                              "10 11 12 13 14 15 16",
                              "17 18 19 20 21 22 23",
                              "24 25 26 27 28 29 30",
                              "31                  ",
                          }));
    expectOnlyHighlighted(term, at(15, 4));  // Friday of the third week
}

TEST_F(CalendarScreen, HighlightsASingleDigitDayAndTheLastCellOfAWeek) {
    struct Case {
        int day, month, year;
        tv::Point firstDigit;  // in view coordinates
    } cases[] = {
        {1, 9, 2024, {0, 2}},   // a Sunday in the first cell
        {1, 6, 2024, {18, 2}},  // a Saturday in the last cell of the first week row
        {30, 6, 2024, {0, 7}},  // the only day of the sixth row
        {31, 12, 2026, {12, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year));
        // The fixture lives through the whole table, so the calendar of the previous case is taken
        // off before open puts a new one in the same place. On the first pass window is still
        // null.
        if (window) app.deskTop->remove(window);
        open(c.day, c.month, c.year);
        expectOnlyHighlighted(term, at(c.firstDigit.x, c.firstDigit.y));
    }
}

// Only characters are compared here, so the highlight on the 10th, which open makes today, does
// not affect the pictures. Unused week rows must be blank, as the view keeps its eight rows for a
// month of any length.
TEST_F(CalendarScreen, LaysOutMonthsByTheirFirstWeekday) {
    struct Case {
        const char* what;
        int month, year;
        std::string picture;
    } cases[] = {
        {"starts on a Sunday", 9, 2024,
         lines({"Wrzesień    2024 ▲▼ ", "Ni Po Wt Śr Cz Pi So", " 1  2  3  4  5  6  7",
                " 8  9 10 11 12 13 14", "15 16 17 18 19 20 21", "22 23 24 25 26 27 28",
                "29 30               ", "                    "})},
        {"30 days from a Saturday fill six rows", 6, 2024,
         lines({"Czerwiec    2024 ▲▼ ", "Ni Po Wt Śr Cz Pi So", "                   1",
                " 2  3  4  5  6  7  8", " 9 10 11 12 13 14 15", "16 17 18 19 20 21 22",
                "23 24 25 26 27 28 29", "30                  "})},
        {"28 days from a Sunday fill four rows", 2, 2026,
         lines({"Luty        2026 ▲▼ ", "Ni Po Wt Śr Cz Pi So", " 1  2  3  4  5  6  7",
                " 8  9 10 11 12 13 14", "15 16 17 18 19 20 21", "22 23 24 25 26 27 28",
                "                    ", "                    "})},
        {"a leap February", 2, 2024,
         lines({"Luty        2024 ▲▼ ", "Ni Po Wt Śr Cz Pi So", "             1  2  3",
                " 4  5  6  7  8  9 10", "11 12 13 14 15 16 17", "18 19 20 21 22 23 24",
                "25 26 27 28 29      ", "                    "})},
        {"2100 is no leap year", 2, 2100,
         lines({"Luty        2100 ▲▼ ", "Ni Po Wt Śr Cz Pi So", "    1  2  3  4  5  6",
                " 7  8  9 10 11 12 13", "14 15 16 17 18 19 20", "21 22 23 24 25 26 27",
                "28                  ", "                    "})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (window) app.deskTop->remove(window);
        open(10, c.month, c.year);
        EXPECT_EQ(viewText(), c.picture);
        // The expected count knows only February and months of 30 days, which covers this table. A
        // case with a 31-day month would need another branch.
        EXPECT_EQ(view->ShownMonthDays, c.month == 2 ? (c.year == 2024 ? 29 : 28) : 30);
    }
}

// The main and keypad codes of a sign differ in the high byte and share the low one, 0x2B for plus
// and 0x2D for minus, and both must work. The repeated keys use the vector's count constructor in
// parentheses; braces would make a list of two keys instead.
TEST_F(CalendarScreen, KeysStepThroughTheMonths) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> keys;
        const char* header;
    } cases[] = {
        {"plus", {0x0D2B}, "Styczeń     2027"},
        {"plus of the keypad", {0x4E2B}, "Styczeń     2027"},
        {"Down", {tv::kbDown}, "Styczeń     2027"},
        {"minus", {0x0C2D}, "Listopad    2026"},
        {"minus of the keypad", {0x4A2D}, "Listopad    2026"},
        {"Up", {tv::kbUp}, "Listopad    2026"},
        {"forward and back", {0x0D2B, tv::kbUp}, "Grudzień    2026"},
        {"a year forward", std::vector<std::uint16_t>(12, tv::kbDown), "Grudzień    2027"},
        {"thirteen months back", std::vector<std::uint16_t>(13, 0x0C2D), "Listopad    2025"},
        {"another key", {0x1E61}, "Grudzień    2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (window) app.deskTop->remove(window);
        open(22, 12, 2026);
        for (auto k : c.keys) term.pushKey(k);
        run();
        // The header is the first 16 cells, a month name padded to 12 and a four-digit year, so
        // the triangles at 17 and 18 are not part of it.
        EXPECT_EQ(header(), c.header);
    }
}

TEST_F(CalendarScreen, JanuaryGoesBackToDecemberOfThePreviousYear) {
    open(15, 1, 2025);
    term.pushKey(tv::kbUp);
    run();
    EXPECT_EQ(header(), "Grudzień    2024");
    // The fields are checked besides the text because clicks are answered with a month and year,
    // not with what is drawn.
    EXPECT_EQ(view->ShownYear, 2024);
    EXPECT_EQ(view->ShownMonth, 12);
}

// January 2027 reaches into the sixth row, which December 2026 leaves blank, so the whole view
// must be redrawn and not just the header.
TEST_F(CalendarScreen, DecemberGoesOnToJanuaryOfTheNextYear) {
    open(22, 12, 2026);
    term.pushText("+");
    run();
    EXPECT_EQ(viewText(), lines({
                              "Styczeń     2027 ▲▼ ",
                              "Ni Po Wt Śr Cz Pi So",
                              "                1  2",
                              " 3  4  5  6  7  8  9",
                              "10 11 12 13 14 15 16",
                              "17 18 19 20 21 22 23",
                              "24 25 26 27 28 29 30",
                              "31                  ",
                          }));
}

// Day, month and year must all match: December 2025 and December 2027 also have a 22nd, yet
// nothing may be lit there.
TEST_F(CalendarScreen, HighlightsTodayOnlyInTodaysMonthAndYear) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> keys;
        bool highlighted;
    } cases[] = {
        {"the next month", {tv::kbDown}, false},
        {"the same month a year on", std::vector<std::uint16_t>(12, tv::kbDown), false},
        {"the same month a year back", std::vector<std::uint16_t>(12, tv::kbUp), false},
        {"back in today's month", {tv::kbDown, tv::kbUp}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (window) app.deskTop->remove(window);
        open(22, 12, 2026);
        for (auto k : c.keys) term.pushKey(k);
        run();
        int todayCells = 0;
        for (int y = kViewOnScreen.a.y; y < kViewOnScreen.b.y; ++y)
            for (int x = kViewOnScreen.a.x; x < kViewOnScreen.b.x; ++x)
                todayCells += term.attr(x, y) == kTodayAttr;
        // Two cells are the two digits of 22. Counting over the whole view also finds a highlight
        // in a wrong place.
        EXPECT_EQ(todayCells, c.highlighted ? 2 : 0);
    }
}

// The clock moves on to the 23rd after the window is built, and stepping away and back forces a
// redraw. The highlight must stay on the 22nd at (6,5); a fresh reading of the clock would move it
// to (9,5).
TEST_F(CalendarScreen, TodayIsReadOnceWhenTheCalendarIsBuilt) {
    open(22, 12, 2026);
    clock.date = {2026, 12, 23};
    term.pushKeys({tv::kbDown, tv::kbUp});
    run();
    expectOnlyHighlighted(term, at(6, 5));
}

// The upward triangle at x = 17 goes forward and the downward one at x = 18 goes back, the reverse
// of the Up and Down keys. One step on and two back lead from December through January to
// November, and no date is broadcast on the way.
TEST_F(CalendarScreen, TrianglesStepForwardAndBack) {
    open(22, 12, 2026);
    clickView(17, 0);
    run();
    EXPECT_EQ(header(), "Styczeń     2027");
    clickView(18, 0);
    clickView(18, 0);
    run();
    EXPECT_EQ(header(), "Listopad    2026");
    EXPECT_TRUE(receiver->picked.empty());
}

// The press and each repeat count as one step, and the release adds none: 1 + 2 steps lead from
// December 2026 to March 2027.
TEST_F(CalendarScreen, HoldingTheButtonOnATriangleKeepsStepping) {
    open(22, 12, 2026);
    const tv::Point up = at(17, 0);
    term.press(up);
    term.autoRepeat(up);
    term.autoRepeat(up);
    term.release(up);
    run();
    EXPECT_EQ(header(), "Marzec      2027");

    const tv::Point down = at(18, 0);
    term.press(down);
    // The press and four repeats make five steps back, from March 2027 over the year end to
    // October 2026.
    for (int i = 0; i < 4; ++i) term.autoRepeat(down);
    term.release(down);
    run();
    EXPECT_EQ(header(), "Październik 2026");
}

// The day follows from the cell: (y - 2) * 7 + x / 3, less the blank cells before the 1st, plus 1.
// For (7,5) that is 23 - 2 + 1 = 22. A blank cell is still broadcast, with day 0 and the shown
// month and year, so listeners must expect day 0.
TEST_F(CalendarScreen, ClickingACellBroadcastsItsDate) {
    struct Case {
        int x, y;  // view coordinates
        int day;
    } cases[] = {
        {6, 5, 22}, {7, 5, 22},                         // either digit of the number
        {0, 3, 6},  {19, 3, 12},                        // Sunday and Saturday of a full week
        {6, 2, 1},  {12, 6, 31}, {0, 2, 0}, {4, 2, 0},  // empty cells before the 1st
        {15, 6, 0}, {18, 6, 0},                         // after the last day
        {0, 7, 0},  {19, 7, 0},                         // the empty sixth row
    };
    open(22, 12, 2026);
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.x) + "," + std::to_string(c.y));
        // The receiver outlives the case, so its list is emptied to let the size check below count
        // this click alone.
        receiver->picked.clear();
        clickView(c.x, c.y);
        run();
        ASSERT_EQ(receiver->picked.size(), 1u);
        EXPECT_EQ(receiver->picked[0], (roster::DutyDate{c.day, 12, 2026}));
    }
    // Picking days, blank cells included, must leave the shown month as it was.
    EXPECT_EQ(header(), "Grudzień    2026");
}

// The key and both clicks are queued before a single run, so the clicks must be answered with the
// month that the key has just brought up. In December 2026 the cell (0,7) would give day 0 instead
// of the 31st.
TEST_F(CalendarScreen, AClickRefersToTheMonthOnTheScreen) {
    open(22, 12, 2026);
    term.pushText("+");
    clickView(0, 7);  // 31 January 2027 is a Sunday in the sixth row
    clickView(3, 7);
    run();
    ASSERT_EQ(receiver->picked.size(), 2u);
    EXPECT_EQ(receiver->picked[0], (roster::DutyDate{31, 1, 2027}));
    EXPECT_EQ(receiver->picked[1], (roster::DutyDate{0, 1, 2027}));
}

TEST_F(CalendarScreen, ThePickedDateReachesAWindowThatIsNotActive) {
    open(22, 12, 2026);
    auto other = std::make_unique<tv::Window>(tv::Rect(0, 10, 80, 23), "INNE", 0);
    auto* inside = other->insert(std::make_unique<DateReceiver>());
    // The other window goes in relative to the calendar so that the calendar stays active. Its top
    // at desktop row 10 is just below the calendar, so it does not cover the cell clicked.
    app.deskTop->insertBefore(std::move(other), window);
    // Without this the test would prove nothing about inactive windows, and the click might merely
    // activate the calendar.
    ASSERT_TRUE(window->getState(tv::sfActive));
    clickView(15, 4);
    run();
    EXPECT_EQ(inside->picked, (std::vector<roster::DutyDate>{{18, 12, 2026}}));
}

// One press and two repeats give three equal broadcasts, so a listener must bear the same date
// arriving several times.
TEST_F(CalendarScreen, HoldingTheButtonOnADayRepeatsTheBroadcast) {
    open(22, 12, 2026);
    const tv::Point day = at(9, 3);  // Wednesday 9th
    term.press(day);
    term.autoRepeat(day);
    term.autoRepeat(day);
    term.release(day);
    run();
    EXPECT_EQ(receiver->picked, (std::vector<roster::DutyDate>(3, roster::DutyDate{9, 12, 2026})));
}

// The places are 36 cells between the days, 20 in the row of day names and 18 in the header, which
// leaves out just the two triangles.
TEST_F(CalendarScreen, ClicksBesideTheDaysDoNothing) {
    std::vector<tv::Point> places;
    for (int x : {2, 5, 8, 11, 14, 17})
        for (int y = 2; y < 8; ++y) places.push_back({x, y});  // blank columns between the cells
    for (int x = 0; x < 20; ++x) places.push_back({x, 1});     // the day names
    for (int x = 0; x < 20; ++x)
        if (x != 17 && x != 18) places.push_back({x, 0});  // the header beside the triangles
    open(22, 12, 2026);
    for (const auto& p : places) {
        SCOPED_TRACE("at " + std::to_string(p.x) + "," + std::to_string(p.y));
        clickView(p.x, p.y);
        // Holding is tried as well as clicking, since both the triangles and the days also answer
        // the repeat event. The list is never cleared here, as it must stay empty to the end.
        term.autoRepeat(at(p.x, p.y));
        run();
        EXPECT_TRUE(receiver->picked.empty());
        EXPECT_EQ(header(), "Grudzień    2026");
    }
}

TEST_F(CalendarScreen, TakesNoKeysWhileAnotherWindowIsActive) {
    open(22, 12, 2026);
    auto* other = app.insertWindow(std::make_unique<tv::Window>(tv::Rect(26, 0, 50, 10), "INNE", 0));
    ASSERT_NE(other, nullptr);
    // These keys all step forward, so a calendar that heard them would show March 2027; steps in
    // both directions could cancel out and hide it.
    term.pushKeys({tv::kbDown, 0x0D2B, tv::kbDown});
    run();
    EXPECT_EQ(header(), "Grudzień    2026");
    EXPECT_FALSE(window->getState(tv::sfActive));
}

// The click that activates the window lands on a triangle but must not step. The next click on the
// same cell does.
TEST_F(CalendarScreen, TheFirstClickOnAnInactiveCalendarOnlyActivatesIt) {
    open(22, 12, 2026);
    app.insertWindow(std::make_unique<tv::Window>(tv::Rect(26, 0, 50, 10), "INNE", 0));
    clickView(17, 0);
    run();
    EXPECT_TRUE(window->getState(tv::sfActive));
    EXPECT_EQ(header(), "Grudzień    2026");

    clickView(17, 0);
    clickView(12, 5);
    run();
    EXPECT_EQ(header(), "Styczeń     2027");
    // The single entry shows that the activating click broadcast nothing. In January 2027 the cell
    // (12,5) has index 25, and 25 - 5 + 1 = 21.
    EXPECT_EQ(receiver->picked, (std::vector<roster::DutyDate>{{21, 1, 2027}}));
}

TEST_F(CalendarScreen, AnUnselectedViewIgnoresKeys) {
    open(22, 12, 2026);
    // A second selectable view in the window takes the selection from the calendar.
    auto* rival = window->insert(std::make_unique<tv::View>(tv::Rect(1, 8, 2, 9)));
    // The plain view has to be marked selectable before select can take the selection over; the
    // assertion below makes sure that it did.
    rival->options |= tv::ofSelectable;
    rival->select();
    ASSERT_FALSE(view->getState(tv::sfSelected));
    for (std::uint16_t key : {tv::kbDown, tv::kbUp, std::uint16_t{0x0D2B}}) {
        tv::Event e = tv::Event::key(key);
        // Calling the handler directly passes by the framework's routing, so it is the view's own
        // check of its selection that is tested. An unchanged event type shows that the key was
        // not consumed.
        view->handleEvent(e);
        EXPECT_EQ(e.what, tv::evKeyDown) << "key " << key;
    }
    EXPECT_EQ(view->ShownMonth, 12);
    EXPECT_EQ(view->ShownYear, 2026);
}

// The view acts on some of these events yet must not mark them as handled, so code that looks at
// the event afterwards still sees its type. Mouse points are screen coordinates, hence at().
TEST_F(CalendarScreen, LeavesKeysAndClicksForTheFramework) {
    open(22, 12, 2026);
    struct Case {
        const char* what;
        tv::Event event;
    } cases[] = {
        {"plus", tv::Event::key(0x0D2B)},
        {"Up", tv::Event::key(tv::kbUp)},
        {"another key", tv::Event::key(0x1E61)},
        {"up triangle", tv::Event::mouseEvent(tv::evMouseDown, at(17, 0))},
        {"a day", tv::Event::mouseEvent(tv::evMouseDown, at(6, 5))},
        {"holding on a day", tv::Event::mouseEvent(tv::evMouseAuto, at(6, 5))},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The type is copied first because handleEvent takes the event by reference and could
        // change it.
        const std::uint16_t what = c.event.what;
        view->handleEvent(c.event);
        EXPECT_EQ(c.event.what, what);
    }
}

TEST_F(CalendarScreen, IsPlacedAsTheProgramLaysOutTheDesktop) {
    open(22, 12, 2026);
    // Bounds are relative to the owner: the desktop starts on screen row 1, so this is
    // kWindowOnScreen moved up by one. The view's bounds below are relative to the window in the
    // same way.
    EXPECT_EQ(window->getBounds(), tv::Rect(0, 0, 26, 10));
    EXPECT_EQ(window->number, 0);
    EXPECT_EQ(window->flags, 0);
    EXPECT_EQ(window->growMode, 0);
    EXPECT_FALSE(window->getState(tv::sfShadow));
    EXPECT_EQ(view->getBounds(), tv::Rect(3, 1, 23, 9));
    // The view must be the window's current one, or keys would not reach it when the window is
    // active.
    EXPECT_EQ(window->current, view);

    // The desktop changing size leaves the calendar where it is.
    app.deskTop->changeBounds(tv::Rect(0, 1, 100, 39));
    EXPECT_EQ(window->getBounds(), tv::Rect(0, 0, 26, 10));
}

}  // namespace
