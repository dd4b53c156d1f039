/*
 * A scroll bar is tested first alone in the fixture's dialog, then as part of a window's frame.
 * Its value is changed by setParams, by mouse actions or by keys, and the checks look at the
 * value, at the drawn cells and at the broadcasts that a recorder view has heard. Queued mouse and
 * key input takes effect in run(), while setParams, setValue and a direct handleEvent change the
 * value at once.
 */
#include "tv/views/scroll_bar.h"

#include <gtest/gtest.h>

#include "control_fixture.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/window.h"

namespace {

using controls_test::dialogColor;
using namespace tv;

class ScrollBarTest : public controls_test::ControlFixture {
  protected:
    // A bar of 10 rows: arrows on rows 0 and 9, the indicator travels rows 1 to 8.
    ScrollBar* addVertical(int value = 0, int min = 0, int max = 70) {
        auto* bar = add(std::make_unique<ScrollBar>(Rect(40, 2, 41, 12)));
        // The last two arguments are the page step, 9, and the arrow step, 1. The results expected
        // from clicks and keys below rest on them.
        bar->setParams(value, min, max, 9, 1);
        return bar;
    }
    // Reads the bar from top to bottom, one character per row, so that a vertical bar can be
    // compared with a single string.
    std::string column(const ScrollBar* bar) {
        std::string s;
        for (int y = 0; y < bar->size.y; ++y) s += text::encodeUtf8(charOf(bar, 0, y));
        return s;
    }
};

TEST_F(ScrollBarTest, SetParamsKeepsTheValueInRangeAndReportsOnlyRealChanges) {
    auto* recorder = addRecorder();
    auto* bar = addVertical();
    recorder->heard.clear();
    struct Case {
        int value, min, max;
        int expValue, expMax;
        int broadcasts;
    } cases[] = {
        {5, 0, 70, 5, 70, 1},  {5, 0, 70, 5, 70, 0}, {100, 0, 70, 70, 70, 1},
        {-3, 0, 70, 0, 70, 1}, {4, 0, -5, 0, 0, 0},  {9, 2, 20, 9, 20, 1},
    };
    for (const auto& c : cases) {
        recorder->heard.clear();
        bar->setParams(c.value, c.min, c.max, 9, 1);
        EXPECT_EQ(bar->value, c.expValue) << c.value << " in " << c.min << ".." << c.max;
        EXPECT_EQ(bar->maxVal, c.expMax);
        EXPECT_EQ(recorder->count(cmScrollBarChanged), c.broadcasts) << c.value;
    }
    // The list was cleared at the start of the last case, so what is left is that case's one
    // broadcast. Its info names the bar, which lets a listener with several bars tell them apart.
    ASSERT_FALSE(recorder->heard.empty());
    EXPECT_EQ(recorder->heard.back().info, bar);
}

TEST_F(ScrollBarTest, DrawsArrowsPageAreaAndIndicator) {
    auto* bar = addVertical(0);
    run();
    EXPECT_EQ(column(bar), "▲■░░░░░░░▼");
    EXPECT_EQ(attrOf(bar, 0, 0), dialogColor(5));
    EXPECT_EQ(attrOf(bar, 0, 1), dialogColor(5)) << "indicator";
    EXPECT_EQ(attrOf(bar, 0, 2), dialogColor(4)) << "page area";
    // The indicator has 8 rows for the values 0 to 70, so a row stands for 10. The middle value 35
    // falls between two rows and is drawn on the lower one, row 5.
    bar->setValue(70);
    run();
    EXPECT_EQ(column(bar), "▲░░░░░░░■▼");
    bar->setValue(35);
    run();
    EXPECT_EQ(column(bar), "▲░░░░■░░░▼");
    bar->setRange(0, 0);
    run();
    EXPECT_EQ(column(bar), "▲▓▓▓▓▓▓▓▓▼") << "nothing to scroll";
}

TEST_F(ScrollBarTest, AHorizontalBarUsesSideArrows) {
    // No direction is given: a bar 10 columns wide and one row high is horizontal by its shape.
    auto* bar = add(std::make_unique<ScrollBar>(Rect(2, 15, 12, 16)));
    bar->setParams(0, 0, 10, 5, 1);
    run();
    EXPECT_EQ(rowOf(bar, 0), "◄■░░░░░░░►");
}

TEST_F(ScrollBarTest, ClicksStepByArrowOrPage) {
    // At 35 the indicator is on row 5, so a click on row 1 pages back to 26 and one on row 8
    // forward to 44. Steps stop at the ends: a page back from 5 gives 0, not -4.
    struct Case {
        int start;
        int row;
        int value;
    } cases[] = {
        {35, 0, 34}, {35, 9, 36}, {35, 1, 26}, {35, 8, 44}, {0, 0, 0}, {70, 9, 70}, {5, 1, 0}, {70, 1, 61},
    };
    auto* bar = addVertical();
    for (const auto& c : cases) {
        bar->setValue(c.start);
        click(bar, 0, c.row);
        run();
        EXPECT_EQ(bar->value, c.value) << "from " << c.start << " click on row " << c.row;
    }
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeats) {
    auto* bar = addVertical(10);
    // The press makes one step and each of the two repeats another: 10 + 3 = 13. The release adds
    // none.
    term.press(at(bar, 0, 9));
    term.autoRepeat(at(bar, 0, 9));
    term.autoRepeat(at(bar, 0, 9));
    term.release(at(bar, 0, 9));
    run();
    EXPECT_EQ(bar->value, 13);
}

TEST_F(ScrollBarTest, DraggingTheIndicatorSetsTheValueWhereItIsDropped) {
    auto* recorder = addRecorder();
    auto* bar = addVertical(0);
    recorder->heard.clear();
    // At value 0 the indicator is on row 1, so this press takes hold of it. Dropped on row 5 it
    // has gone 4 of its 7 steps, and 70 * 4 / 7 = 40. The whole drag makes a single change
    // broadcast.
    term.press(at(bar, 0, 1));
    term.moveMouse(at(bar, 0, 5));
    term.release(at(bar, 0, 5));
    run();
    EXPECT_EQ(bar->value, 40);
    EXPECT_EQ(recorder->count(cmScrollBarClicked), 1);
    EXPECT_EQ(recorder->count(cmScrollBarChanged), 1);
    EXPECT_EQ(column(bar), "▲░░░░■░░░▼");
}

TEST_F(ScrollBarTest, TakesKeysOnlyWhenItPostProcessesThem) {
    struct Case {
        std::uint16_t key;
        int value;
    } cases[] = {{kbDown, 36}, {kbUp, 34}, {kbPgDn, 44}, {kbPgUp, 26}, {kbCtrlPgDn, 70}, {kbCtrlPgUp, 0}};
    auto* bar = addVertical();
    for (const auto& c : cases) {
        bar->setValue(35);
        // The event goes straight to the bar, past the dialog's routing. evNothing afterwards
        // shows that the bar consumed the key.
        Event e = Event::key(c.key);
        bar->handleEvent(e);
        EXPECT_EQ(bar->value, c.value) << std::hex << c.key;
        EXPECT_EQ(e.what, evNothing);
    }
    // In a dialog nothing routes keys to a bar without post-processing.
    bar->setValue(35);
    term.pushKeys({kbDown, kbPgDn});
    run();
    EXPECT_EQ(bar->value, 35);
}

class StandardScrollBarTest : public controls_test::ControlFixture {};

TEST_F(StandardScrollBarTest, WindowBarsSitInTheFrameAndHandleKeysOnRequest) {
    auto* win = app.deskTop->insert(std::make_unique<Window>(Rect(0, 0, 30, 12), "W", wnNoNumber));
    ScrollBar* v = win->standardScrollBar(sbVertical | sbHandleKeyboard);
    ScrollBar* h = win->standardScrollBar(sbHorizontal);
    // In a window of 30 by 12 the vertical bar takes the last column without the corners, and the
    // horizontal one the bottom row from column 2 to 27.
    EXPECT_EQ(v->getBounds(), Rect(29, 1, 30, 11));
    EXPECT_EQ(h->getBounds(), Rect(2, 11, 28, 12));
    EXPECT_TRUE(v->options & ofPostProcess);
    EXPECT_FALSE(h->options & ofPostProcess);
    v->setParams(0, 0, 50, 9, 1);
    h->setParams(0, 0, 50, 9, 1);
    // Only the vertical bar asked for keys, so the two Downs reach it, and Right moves neither
    // bar.
    term.pushKeys({kbDown, kbDown, kbRight});
    run();
    EXPECT_EQ(v->value, 2);
    EXPECT_EQ(h->value, 0);
}

}  // namespace
