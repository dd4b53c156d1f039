/*
 * Checks the scripted terminal the other tests rely on: input queued with the push and mouse calls
 * comes back from waitEvent() in order, and a shown screen can be read as text. The drag tests
 * then send such input through a whole application and check where a window ends up.
 */
#include "tv/platform/headless/headless_backend.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "support/run_until_idle.h"
#include "tv/views/frame.h"

namespace fw_test {
namespace {

using namespace tv;

TEST(HeadlessBackend, TypedTextBecomesKeyWordsWithPolishLettersInCodePage852) {
    HeadlessBackend term;
    term.pushText("Aż 1");
    term.pushCp852Text("\xA5");  // ą
    struct Case {
        std::uint16_t key;
    } expected[] = {{0x1E41}, {0x00BE}, {0x3920}, {0x0231}, {0x00A5}};
    // The low byte is the character and the high byte the key: "A" gives 0x41 with 0x1E. The
    // Polish letters have 0 as the high byte and only their code page 852 value below.
    for (const Case& c : expected) {
        Event e;
        ASSERT_EQ(term.waitEvent(e, -1), WaitResult::Event);
        EXPECT_EQ(e.what, evKeyDown);
        EXPECT_EQ(e.keyDown.keyCode, c.key);
    }
    Event e;
    EXPECT_EQ(term.waitEvent(e, -1), WaitResult::InputExhausted);
    // Changes what an empty queue reports; nothing is queued at this point.
    term.setIdleResult(WaitResult::Terminate);
    EXPECT_EQ(term.waitEvent(e, -1), WaitResult::Terminate);
}

TEST(HeadlessBackend, ScriptedMouseAndResizeArriveInOrder) {
    HeadlessBackend term;
    term.doubleClick(3, 4);
    term.pushResize({90, 30});
    std::vector<std::uint16_t> kinds;
    Event e;
    WaitResult r;
    // A resize comes as its own result, not as an event, so it ends the loop and stays in r.
    while ((r = term.waitEvent(e, -1)) == WaitResult::Event) {
        kinds.push_back(e.what);
        EXPECT_EQ(e.mouse.where, (Point{3, 4}));
    }
    EXPECT_EQ(kinds, (std::vector<std::uint16_t>{evMouseDown, evMouseUp, evMouseDown, evMouseUp}));
    EXPECT_EQ(r, WaitResult::Resized);
    EXPECT_EQ(term.size(), (Point{90, 30}));
}

TEST(HeadlessBackend, ReadsTheShownScreenAsText) {
    HeadlessBackend term({6, 3});
    ScreenBuffer s(6, 3);
    const std::u32string row = U"ab░ł c";
    for (int x = 0; x < 6; ++x) s.at(x, 1) = Cell{row[static_cast<std::size_t>(x)], 0x1F};
    term.show(s);
    EXPECT_EQ(term.rowText(1), "ab░ł c");
    EXPECT_EQ(term.text(Rect(1, 0, 4, 2)), "   \nb░ł");
    // Positions are cells, not bytes: "░" takes three bytes in UTF-8 but one column, so the match
    // is at column 3.
    EXPECT_EQ(term.find("ł c"), (Point{3, 1}));
    EXPECT_EQ(term.find("zz"), (Point{-1, -1}));
    EXPECT_EQ(term.attr(2, 1), 0x1F);
    EXPECT_EQ(term.showCount(), 1);
}

class DragTest : public AppFixture {};

TEST_F(DragTest, AWindowMovesByItsTopLineOnlyWhenItMayMove) {
    struct Case {
        std::uint8_t flags;
        // The drag adds (5, 2) to the origin (10, 5), giving (15, 7). Without wfMove the origin
        // stays.
        Point expectedOrigin;
    } cases[] = {{wfMove, {15, 7}}, {0, {10, 5}}};
    for (const Case& c : cases) {
        auto* w = app.insertWindow(std::make_unique<Window>(Rect(10, 5, 40, 15), "W", wnNoNumber));
        w->flags = c.flags;
        // Top line at screen row 6; grab it at column 20 and drag by (5, 2).
        term.press({20, 6});
        term.moveMouse({23, 7});
        term.moveMouse({25, 8});
        term.release({25, 8});
        runUntilIdle(app);
        EXPECT_EQ(w->origin, c.expectedOrigin) << int(c.flags);
        EXPECT_FALSE(w->state & sfDragging);
        // Removed so that the next round's window is alone on the desktop.
        app.deskTop->remove(w);
    }
}

TEST_F(DragTest, AWindowCannotBeDraggedAboveTheDesktop) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(10, 5, 40, 15), "W", wnNoNumber));
    w->flags = wfMove;
    term.press({20, 6});
    term.moveMouse({20, 0});
    term.release({20, 0});
    runUntilIdle(app);
    // Moving six rows up from row 5 would give -1; the window stops at row 0.
    EXPECT_EQ(w->origin, (Point{10, 0}));
}

}  // namespace
}  // namespace fw_test
