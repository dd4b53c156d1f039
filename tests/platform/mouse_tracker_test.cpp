/*
 * Drives a MouseTracker with hand-made times and checks the events it gives back. Each call to
 * report() stands for one terminal report and returns the events it caused, while the held button,
 * the last cell, the previous press and the repeat deadline stay in the tracker between calls. The
 * order and the times of the reports therefore decide the outcome. Auto-repeat is pulled rather
 * than pushed: nextAuto() tells when the next repeat is due, and autoEvent() yields it once that
 * time is reached.
 */
#include "tv/platform/ncurses/mouse_tracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using tv::MouseAction;

class MouseTrackerTest : public ::testing::Test {
  protected:
    // Collects into a new vector on each call, so the sizes checked by the tests count the events
    // of that one report. The time is an offset from t0.
    std::vector<tv::Event> report(MouseAction action, std::uint8_t button, tv::Point where,
                                  std::chrono::milliseconds at) {
        std::vector<tv::Event> out;
        tracker.report(action, button, where, t0 + at, out);
        return out;
    }
    static void expectEvent(const tv::Event& e, std::uint16_t what, tv::Point where, std::uint8_t buttons,
                            bool doubleClick = false) {
        EXPECT_EQ(e.what, what);
        EXPECT_EQ(e.mouse.where, where);
        EXPECT_EQ(e.mouse.buttons, buttons);
        EXPECT_EQ(e.mouse.doubleClick, doubleClick);
    }

    tv::MouseTracker tracker;
    // An hour past the clock's epoch, so no report here carries the time that a
    // default-constructed TimePoint holds.
    const tv::MouseTracker::TimePoint t0 = tv::MouseTracker::TimePoint{} + 1h;
};

TEST_F(MouseTrackerTest, PressAndReleaseReportTheButtonAndCell) {
    auto down = report(MouseAction::Press, tv::mbLeftButton, {5, 3}, 0ms);
    ASSERT_EQ(down.size(), 1u);
    expectEvent(down[0], tv::evMouseDown, {5, 3}, tv::mbLeftButton);
    EXPECT_EQ(tracker.buttons(), tv::mbLeftButton);

    // The pointer moved one cell without a move report. The release event carries its own cell,
    // {6, 3}, and names the button that went up, although buttons() is already 0 afterwards.
    auto up = report(MouseAction::Release, tv::mbLeftButton, {6, 3}, 100ms);
    ASSERT_EQ(up.size(), 1u);
    expectEvent(up[0], tv::evMouseUp, {6, 3}, tv::mbLeftButton);
    EXPECT_EQ(tracker.buttons(), 0);
}

TEST_F(MouseTrackerTest, MergedClicksArePressPlusRelease) {
    auto click = report(MouseAction::Click, tv::mbLeftButton, {2, 2}, 0ms);
    ASSERT_EQ(click.size(), 2u);
    expectEvent(click[0], tv::evMouseDown, {2, 2}, tv::mbLeftButton);
    expectEvent(click[1], tv::evMouseUp, {2, 2}, tv::mbLeftButton);

    // Another cell, five seconds later: position and timing would not make this a double click, so
    // the flag must come from the action itself. It is set on the press half only.
    auto dbl = report(MouseAction::DoubleClick, tv::mbLeftButton, {9, 9}, 5000ms);
    ASSERT_EQ(dbl.size(), 2u);
    expectEvent(dbl[0], tv::evMouseDown, {9, 9}, tv::mbLeftButton, true);
    expectEvent(dbl[1], tv::evMouseUp, {9, 9}, tv::mbLeftButton);
    EXPECT_EQ(tracker.buttons(), 0);
    EXPECT_FALSE(tracker.nextAuto());
}

TEST_F(MouseTrackerTest, SecondQuickPressOnTheSameCellIsADoubleClick) {
    struct Case {
        const char* name;
        tv::Point second;
        std::chrono::milliseconds gap;  // from the first press
        std::uint8_t secondButton;
        bool isDouble;
    } cases[] = {
        {"quick, same cell", {4, 4}, 300ms, tv::mbLeftButton, true},
        {"at the limit", {4, 4}, tv::MouseTracker::kDoubleClickTime, tv::mbLeftButton, true},
        {"too slow", {4, 4}, 500ms, tv::mbLeftButton, false},
        {"another cell", {5, 4}, 100ms, tv::mbLeftButton, false},
        {"another button", {4, 4}, 100ms, tv::mbRightButton, false},
    };
    for (const auto& c : cases) {
        tv::MouseTracker fresh;
        // Starts each case without a remembered press; otherwise the last press of the case before
        // could pair with the first press of this one.
        tracker = fresh;
        report(MouseAction::Press, tv::mbLeftButton, {4, 4}, 0ms);
        report(MouseAction::Release, tv::mbLeftButton, {4, 4}, 50ms);
        auto second = report(MouseAction::Press, c.secondButton, c.second, c.gap);
        ASSERT_EQ(second.size(), 1u) << c.name;
        EXPECT_EQ(second[0].mouse.doubleClick, c.isDouble) << c.name;
    }
}

// The third click comes 100 ms after the second on the same cell, which would pass the time and
// cell test. A double click uses up its pair, so the flags run single, double, single.
TEST_F(MouseTrackerTest, ThirdQuickPressStartsAFreshClick) {
    report(MouseAction::Click, tv::mbLeftButton, {1, 1}, 0ms);
    auto second = report(MouseAction::Click, tv::mbLeftButton, {1, 1}, 100ms);
    auto third = report(MouseAction::Click, tv::mbLeftButton, {1, 1}, 200ms);
    EXPECT_TRUE(second[0].mouse.doubleClick);
    EXPECT_FALSE(third[0].mouse.doubleClick);
}

TEST_F(MouseTrackerTest, MovesCountOnlyWhileAButtonIsHeld) {
    EXPECT_TRUE(report(MouseAction::Move, 0, {3, 3}, 0ms).empty());
    report(MouseAction::Press, tv::mbLeftButton, {3, 3}, 10ms);
    // A report for the cell the pointer is already on gives no event, even with the button down.
    EXPECT_TRUE(report(MouseAction::Move, 0, {3, 3}, 20ms).empty()) << "same cell";
    // The report names no button (0); the left button in the resulting event comes from the state
    // kept since the press.
    auto drag = report(MouseAction::Move, 0, {8, 2}, 30ms);
    ASSERT_EQ(drag.size(), 1u);
    expectEvent(drag[0], tv::evMouseMove, {8, 2}, tv::mbLeftButton);
    report(MouseAction::Release, tv::mbLeftButton, {8, 2}, 40ms);
    EXPECT_TRUE(report(MouseAction::Move, 0, {9, 2}, 50ms).empty());
}

TEST_F(MouseTrackerTest, AutoRepeatRunsOnlyWhileTheLeftButtonIsHeld) {
    EXPECT_FALSE(tracker.nextAuto()) << "idle: the wait must be able to block";
    EXPECT_FALSE(tracker.autoEvent(t0 + 10s));

    report(MouseAction::Press, tv::mbLeftButton, {7, 7}, 0ms);
    ASSERT_TRUE(tracker.nextAuto());
    // The first repeat is counted from the press and has a delay of its own; later ones follow at
    // kRepeatInterval.
    EXPECT_EQ(*tracker.nextAuto(), t0 + tv::MouseTracker::kFirstRepeat);
    EXPECT_FALSE(tracker.autoEvent(t0 + tv::MouseTracker::kFirstRepeat - 1ms));

    auto first = tracker.autoEvent(t0 + tv::MouseTracker::kFirstRepeat);
    ASSERT_TRUE(first);
    expectEvent(*first, tv::evMouseAuto, {7, 7}, tv::mbLeftButton);
    EXPECT_EQ(*tracker.nextAuto(), t0 + tv::MouseTracker::kFirstRepeat + tv::MouseTracker::kRepeatInterval);

    // Moves the pointer between repeats without ending them: the next auto event must carry {7,
    // 9}, not the cell of the press.
    report(MouseAction::Move, 0, {7, 9}, 450ms);
    auto late = tracker.autoEvent(t0 + 2s);  // a late wake-up gives one event, then the interval again
    ASSERT_TRUE(late);
    EXPECT_EQ(late->mouse.where, (tv::Point{7, 9}));
    // The next deadline counts from the late call at 2 s, not from the deadline that passed.
    // Counting from the old one would release a burst of overdue events.
    EXPECT_EQ(*tracker.nextAuto(), t0 + 2s + tv::MouseTracker::kRepeatInterval);
    EXPECT_FALSE(tracker.autoEvent(t0 + 2s + 1ms));

    report(MouseAction::Release, tv::mbLeftButton, {7, 9}, 2100ms);
    EXPECT_FALSE(tracker.nextAuto());
    EXPECT_FALSE(tracker.autoEvent(t0 + 10s));
}

TEST_F(MouseTrackerTest, RightButtonAloneDoesNotRepeat) {
    report(MouseAction::Press, tv::mbRightButton, {1, 1}, 0ms);
    EXPECT_FALSE(tracker.nextAuto());
    EXPECT_FALSE(tracker.autoEvent(t0 + 1s));
}

TEST_F(MouseTrackerTest, ReleaseWithoutButtonReleasesWhatIsHeld) {
    report(MouseAction::Press, tv::mbLeftButton, {1, 1}, 0ms);
    // Some terminals do not say which button went up. With 0 the tracker falls back on the button
    // it holds, so the event still names the left one.
    auto up = report(MouseAction::Release, 0, {2, 1}, 10ms);
    ASSERT_EQ(up.size(), 1u);
    expectEvent(up[0], tv::evMouseUp, {2, 1}, tv::mbLeftButton);
    EXPECT_FALSE(tracker.nextAuto());
    // Nothing is held any more, so a second release gives no event, whether it names a button or
    // not. Otherwise a view could get a mouse-up without a mouse-down.
    EXPECT_TRUE(report(MouseAction::Release, 0, {2, 1}, 20ms).empty()) << "stray release";
    EXPECT_TRUE(report(MouseAction::Release, tv::mbLeftButton, {2, 1}, 30ms).empty()) << "stray release";
}

TEST_F(MouseTrackerTest, AKeyWhileAButtonIsHeldReleasesItWhereThePointerWas) {
    // The terminal lost the release (focus moved away): the key stands for it.
    report(MouseAction::Press, tv::mbLeftButton, {5, 3}, 0ms);
    // The release made by the key must use this cell, so it has to differ from the cell of the
    // press.
    report(MouseAction::Move, 0, {9, 4}, 50ms);
    std::vector<tv::Event> out;
    tracker.keyPressed(out);
    ASSERT_EQ(out.size(), 1u);
    expectEvent(out[0], tv::evMouseUp, {9, 4}, tv::mbLeftButton);
    EXPECT_EQ(tracker.buttons(), 0);
    EXPECT_FALSE(tracker.nextAuto()) << "no more auto-repeat";
    EXPECT_FALSE(tracker.autoEvent(t0 + 2s));

    // With no button held a key changes nothing.
    out.clear();
    tracker.keyPressed(out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
