/*
 * A small Scroller subclass that prints line numbers is placed in a window with a vertical bar, to
 * test that the view and the bar stay in step both ways. The view's limit sets the bar's range, a
 * move of the bar changes the view's delta, and scrollTo changes both. Each window test calls
 * build() first, as the pointers are null until then.
 */
#include "tv/views/scroller.h"

#include <gtest/gtest.h>

#include "control_fixture.h"
#include "tv/core/keys.h"
#include "tv/views/scroll_bar.h"
#include "tv/views/window.h"

namespace {

using controls_test::dialogColor;
using namespace tv;

// Shows line n as "line n", shifted by delta.
class Lines : public Scroller {
  public:
    using Scroller::Scroller;
    void draw() override {
        for (int y = 0; y < size.y; ++y) {
            DrawBuffer b;
            b.moveChar(0, U' ', mapColor(1), size.x);
            int n = delta.y + y;
            if (n < limit.y) b.moveStr(0, "line " + std::to_string(n), mapColor(1));
            writeLine(0, y, size.x, 1, b);
        }
    }
};

class ScrollerTest : public controls_test::ControlFixture {
  protected:
    // The bar has to exist before the view, whose constructor takes it; there is no horizontal
    // bar. The view is 10 rows high inside the frame and the limit is 30 lines.
    void build(std::uint16_t barOptions) {
        win = app.deskTop->insert(std::make_unique<Window>(Rect(0, 0, 30, 12), "W", wnNoNumber));
        bar = win->standardScrollBar(barOptions);
        view = win->insert(std::make_unique<Lines>(Rect(1, 1, 29, 11), nullptr, bar));
        view->setLimit(28, 30);
    }
    Window* win = nullptr;
    ScrollBar* bar = nullptr;
    Lines* view = nullptr;
};

TEST_F(ScrollerTest, TheLimitGivesTheBarItsRange) {
    build(sbVertical);
    EXPECT_EQ(bar->minVal, 0);
    // 30 lines less the 10 visible rows leave 20. The page step is 9, one less than the rows, so a
    // line of the old page stays in view.
    EXPECT_EQ(bar->maxVal, 20) << "the rows that do not fit";
    EXPECT_EQ(bar->pgStep, 9);
    view->setLimit(28, 5);
    EXPECT_EQ(bar->maxVal, 0);
}

TEST_F(ScrollerTest, FollowsItsBarWhenTheMouseMovesIt) {
    build(sbVertical);
    run();
    EXPECT_EQ(rowOf(view, 0).substr(0, 6), "line 0");
    click(bar, 0, 9);  // the down arrow
    click(bar, 0, 9);
    run();
    EXPECT_EQ(view->delta, (Point{0, 2}));
    EXPECT_EQ(rowOf(view, 0).substr(0, 6), "line 2");
    // scrollTo moves the bar and the delta at once, before the next run(); only the drawing has to
    // wait for it.
    view->scrollTo(0, 7);
    EXPECT_EQ(bar->value, 7);
    EXPECT_EQ(view->delta, (Point{0, 7}));
    run();
    EXPECT_EQ(rowOf(view, 9).substr(0, 7), "line 16");
}

TEST_F(ScrollerTest, ArrowKeysDoNotScrollWithoutABarThatTakesThem) {
    build(sbVertical);
    view->focus();
    // The view has the focus and still takes none of these keys itself. They scroll it only by way
    // of a bar with sbHandleKeyboard.
    term.pushKeys({kbDown, kbDown, kbPgDn, kbCtrlPgDn});
    run();
    EXPECT_EQ(view->delta, (Point{0, 0}));
    EXPECT_EQ(bar->value, 0);
}

TEST_F(ScrollerTest, ABarThatTakesKeysScrollsIt) {
    build(sbVertical | sbHandleKeyboard);
    view->focus();
    term.pushKeys({kbDown, kbPgDn});
    run();
    // One line for Down and a page of 9 for PgDn.
    EXPECT_EQ(view->delta, (Point{0, 10}));
}

TEST_F(ScrollerTest, UsesTheScrollerColoursOfItsOwner) {
    // This view sits directly in the dialog and has no bars, so its colour 1 is looked up through
    // the dialog, not through a window.
    auto* scroller = add(std::make_unique<Lines>(Rect(2, 2, 20, 5), nullptr, nullptr));
    scroller->setLimit(10, 1);
    run();
    EXPECT_EQ(attrOf(scroller, 0, 0), dialogColor(6));
}

}  // namespace
