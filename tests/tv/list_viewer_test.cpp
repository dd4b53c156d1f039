/*
 * Exercises the scrolling, focus and choice logic of a list through small subclasses that supply
 * the texts and record calls. Keys, mouse events and the scroll bar all end in focusItem(), and
 * the tests insist on one call per real move, so a list and bar that notify each other must not
 * cause a second one. Choosing an item is separate from focusing it and goes through selectItem().
 * Palette entry 26 is a plain row, 27 the focused row of a selected list, 28 the same row when the
 * list is not selected, and 29 the column divider.
 */
#include "tv/views/list_viewer.h"

#include <gtest/gtest.h>

#include "control_fixture.h"
#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/input_line.h"
#include "tv/views/scroll_bar.h"

namespace {

using controls_test::dialogColor;
using namespace tv;

// Items "item 0", "item 1", ...; records every focus move and every choice.
class CountingList : public ListViewer {
  public:
    using ListViewer::ListViewer;
    std::string getText(int item, int) override { return "item " + std::to_string(item); }
    void focusItem(int item) override {
        ListViewer::focusItem(item);
        moves.push_back(item);
    }
    // The item is noted before the base class runs, since that sends out the message about the
    // choice.
    void selectItem(int item) override {
        chosen.push_back(item);
        ListViewer::selectItem(item);
    }
    std::vector<int> moves;
    std::vector<int> chosen;
};

class ListViewerTest : public controls_test::ControlFixture {
  protected:
    // Five rows of one column (20 cells wide) with a vertical bar beside them.
    CountingList* addList(int range) {
        bar = add(std::make_unique<ScrollBar>(Rect(22, 2, 23, 7)));
        auto* list = add(std::make_unique<CountingList>(Rect(2, 2, 22, 7), 1, nullptr, bar));
        list->setRange(range);
        // Setting the range may itself move the focus; clearing here lets a test count just its
        // own moves.
        list->moves.clear();
        return list;
    }
    ScrollBar* bar = nullptr;
};

TEST_F(ListViewerTest, EachKeyMoveFocusesOnceAndKeepsTheFocusInView) {
    struct Case {
        int from;
        std::uint16_t key;
        int to;
        int top;
    } cases[] = {
        {0, kbDown, 1, 0}, {4, kbDown, 5, 1},       {3, kbUp, 2, 0},        {0, kbPgDn, 5, 1},
        {7, kbPgUp, 2, 2}, {0, kbCtrlPgDn, 19, 15}, {12, kbCtrlPgUp, 0, 0}, {2, kbEnd, 4, 0},
        {3, kbHome, 0, 0}, {17, kbPgDn, 19, 15},
    };
    auto* list = addList(20);
    for (const auto& c : cases) {
        // Focusing scrolls no further than needed to show the item, so a leftover topItem would
        // change the result. From 0, focusing 7 in five rows gives top 3; PgUp then goes to 7 - 5
        // = 2, and the top follows to 2.
        list->topItem = 0;
        list->focusItem(c.from);
        list->focus();
        // Cleared last, because focusItem(c.from) is recorded as well.
        list->moves.clear();
        term.pushKey(c.key);
        run();
        EXPECT_EQ(list->moves, std::vector<int>{c.to}) << "from " << c.from << " key " << std::hex << c.key;
        EXPECT_EQ(list->focused, c.to);
        EXPECT_EQ(list->topItem, c.top) << "from " << c.from << " key " << std::hex << c.key;
        EXPECT_EQ(bar->value, c.to) << "the bar follows the focus";
    }
}

TEST_F(ListViewerTest, AKeyThatCannotMoveTheFocusIsNoMove) {
    auto* list = addList(20);
    list->focus();
    term.pushKeys({kbUp, kbHome, kbCtrlPgUp});
    run();
    EXPECT_TRUE(list->moves.empty());
    list->focusItem(19);
    list->moves.clear();
    // At item 19 these keys have nowhere to go. The target is limited to the last item, and a
    // target equal to the present focus must not reach focusItem().
    term.pushKeys({kbDown, kbPgDn, kbCtrlPgDn});
    run();
    EXPECT_TRUE(list->moves.empty());
}

TEST_F(ListViewerTest, LeftAndRightAreLeftToOthersInOneColumn) {
    auto* list = addList(20);
    list->focus();
    // With a single column there is nothing to the side, so the arrows stay unhandled for the
    // dialog or another view, as do Del and Enter.
    for (std::uint16_t key : {kbLeft, kbRight, kbDel, kbEnter}) {
        Event e = Event::key(key);
        list->handleEvent(e);
        EXPECT_EQ(e.what, evKeyDown) << std::hex << key;
    }
}

TEST_F(ListViewerTest, ClickFocusesTheRowUnderTheMouseOnce) {
    auto* list = addList(20);
    add(std::make_unique<InputLine>(Rect(2, 10, 12, 11), 5));
    // Row 3 with topItem 0 is item 3. Press and release together make one move, and a single click
    // chooses nothing.
    click(list, 4, 3);
    run();
    EXPECT_EQ(list->moves, std::vector<int>{3});
    EXPECT_TRUE(list->getState(sfSelected));
    EXPECT_TRUE(list->chosen.empty());
}

TEST_F(ListViewerTest, DraggingMovesTheFocusAlong) {
    auto* list = addList(20);
    term.press(at(list, 4, 1));
    term.moveMouse(at(list, 4, 2));
    term.moveMouse(at(list, 4, 4));
    term.release(at(list, 4, 4));
    run();
    // Only the rows where the mouse was reported are focused; row 3, jumped over between two
    // reports, is not filled in.
    EXPECT_EQ(list->moves, (std::vector<int>{1, 2, 4}));
}

TEST_F(ListViewerTest, HoldingTheMouseBelowTheListScrollsIt) {
    auto* list = addList(20);
    list->focusItem(4);
    list->moves.clear();
    term.press(at(list, 4, 4));
    // Row 6 is below the five rows. The eight repeats are thinned to two steps, from 4 to 5 and 6,
    // and showing item 6 in the last row makes the top 6 - 5 + 1 = 2.
    for (int i = 0; i < 8; ++i) term.autoRepeat(at(list, 4, 6));
    term.release(at(list, 4, 6));
    run();
    EXPECT_EQ(list->moves, (std::vector<int>{5, 6}));
    EXPECT_EQ(list->topItem, 2);
}

TEST_F(ListViewerTest, MovingTheScrollBarFocusesOnce) {
    auto* list = addList(20);
    click(bar, 0, 4);  // the down arrow
    run();
    EXPECT_EQ(list->moves, std::vector<int>{1});
    EXPECT_EQ(list->focused, 1);
    // A page on the bar is 4 items, one less than the visible rows, so the value goes from 1 to 5.
    // The PgDn key moves by 5 instead.
    click(bar, 0, 3);  // the page area below the indicator
    run();
    EXPECT_EQ(list->moves, (std::vector<int>{1, 5}));
    EXPECT_TRUE(list->getState(sfSelected)) << "a click on its bar selects the list";
}

TEST_F(ListViewerTest, SpaceAndDoubleClickChooseOnlyInANonEmptyList) {
    auto* list = addList(3);
    list->focus();
    term.pushKeys({kbDown, kbSpace});
    run();
    EXPECT_EQ(list->chosen, std::vector<int>{1});
    term.doubleClick(at(list, 3, 2).x, at(list, 3, 2).y);
    run();
    EXPECT_EQ(list->chosen, (std::vector<int>{1, 2}));
    // Row 4 would be item 4, but the range ends at 2, so neither the focus row nor a neighbour may
    // be chosen in its place.
    term.doubleClick(at(list, 3, 4).x, at(list, 3, 4).y);  // below the last item
    run();
    EXPECT_EQ(list->chosen, (std::vector<int>{1, 2}));

    list->setRange(0);
    Event space = Event::key(kbSpace);
    list->handleEvent(space);
    EXPECT_EQ(space.what, evKeyDown) << "nothing to choose: the key stays for others";
    term.doubleClick(at(list, 3, 0).x, at(list, 3, 0).y);
    run();
    EXPECT_EQ(list->chosen, (std::vector<int>{1, 2}));
}

TEST_F(ListViewerTest, TheDefaultChoiceIsBroadcastToTheOwner) {
    auto* recorder = addRecorder();
    bar = add(std::make_unique<ScrollBar>(Rect(22, 2, 23, 7)));
    auto* list = add(std::make_unique<ListViewer>(Rect(2, 2, 22, 7), 1, nullptr, bar));
    list->setRange(2);
    list->focus();
    // Focusing can send broadcasts of its own, so the recorder is emptied just before the key that
    // is tested.
    recorder->heard.clear();
    term.pushKey(kbSpace);
    run();
    ASSERT_EQ(recorder->count(cmListItemSelected), 1);
    EXPECT_EQ(recorder->heard.back().info, list);
}

TEST_F(ListViewerTest, RowsShowTheTextAfterOneBlankInThePaletteColours) {
    auto* list = addList(3);
    list->focusItem(1);
    list->focus();
    run();
    EXPECT_EQ(rowOf(list, 0), " item 0             ");
    EXPECT_EQ(rowOf(list, 3), "                    ");
    EXPECT_EQ(attrOf(list, 3, 0), dialogColor(26));
    EXPECT_EQ(attrOf(list, 3, 1), dialogColor(27)) << "focused row";
    // The last cell is checked too: the highlight spans the full width and not just the text.
    EXPECT_EQ(attrOf(list, 19, 1), dialogColor(27));

    add(std::make_unique<InputLine>(Rect(2, 10, 12, 11), 5))->focus();
    run();
    EXPECT_EQ(attrOf(list, 3, 0), dialogColor(26));
    EXPECT_EQ(attrOf(list, 3, 1), dialogColor(28))
        << "the focused item of an unselected list shows as selected";
}

// Texts of data bytes: control bytes show as their PC glyphs, long texts are cut at the column.
class TextList : public ListViewer {
  public:
    using ListViewer::ListViewer;
    // The index is used unchecked, so texts must hold at least as many entries as the range that
    // is set.
    std::string getText(int item, int) override { return texts[static_cast<std::size_t>(item)]; }
    std::vector<std::string> texts;
};

TEST_F(ListViewerTest, ColumnsAreDividedAndTextIsCutAtTheColumn) {
    auto* list = add(std::make_unique<TextList>(Rect(2, 2, 22, 4), 2, nullptr, nullptr));
    // The hex escape ends at z, which is no hex digit, so the middle byte is 1 and is drawn as a
    // face. Items run down the first column and then the second; two rows by two columns show
    // four, and "e" stays out of view.
    list->texts = {"a\x01z", "0123456789ABCDEF", "c", "d", "e"};
    list->setRange(5);
    run();
    // Two columns of 11 cells: a blank, the text, the divider in the last cell.
    EXPECT_EQ(rowOf(list, 0), " a☺z      │ c       ");
    EXPECT_EQ(rowOf(list, 1), " 012345678│ d       ");
    EXPECT_EQ(attrOf(list, 10, 0), dialogColor(29));
}

TEST_F(ListViewerTest, ColumnKeysAndClicksReachTheOtherColumn) {
    auto* list = add(std::make_unique<CountingList>(Rect(2, 2, 22, 4), 2, nullptr, nullptr));
    list->setRange(7);
    list->focus();
    list->moves.clear();
    term.pushKeys({kbRight, kbRight, kbLeft});
    run();
    EXPECT_EQ(list->moves, (std::vector<int>{2, 4, 2}));
    // Right adds the two rows of a column: 0, 2, 4. Item 4 lies beyond the four visible ones, so
    // the view moves on by a column to top 2. Going back to 2 needs no scrolling.
    EXPECT_EQ(list->topItem, 2);
    // Column 14 is in the second column, which starts at 11, so the item is 2 + 2 + 1 = 5.
    click(list, 14, 1);
    run();
    EXPECT_EQ(list->focused, 5);
}

TEST_F(ListViewerTest, ShrinkingTheRangeKeepsTheFocusOnAnItem) {
    auto* list = addList(20);
    list->focusItem(15);
    list->setRange(4);
    // The focus falls back to the last remaining item, 4 - 1 = 3, and the bar takes the same value
    // and limit.
    EXPECT_EQ(list->focused, 3);
    EXPECT_EQ(bar->value, 3);
    EXPECT_EQ(bar->maxVal, 3);
    list->setRange(0);
    EXPECT_EQ(list->focused, 0);
    list->moves.clear();
    list->focusItemNum(2);
    EXPECT_TRUE(list->moves.empty()) << "an empty list has nothing to focus";
}

TEST_F(ListViewerTest, ItsBarShowsOnlyWhileItsWindowIsActive) {
    addList(20);
    run();
    EXPECT_EQ(charOf(bar, 0, 0), U'▲');
    // The new dialog becomes the active window. It does not need to cover the bar: the bar hides
    // because its own window lost that state.
    app.deskTop->insert(std::make_unique<Dialog>(Rect(40, 12, 60, 20), "Inny"));
    run();
    EXPECT_FALSE(bar->getState(sfVisible));
    EXPECT_EQ(charOf(bar, 0, 0), U' ');
    dialog->focus();
    run();
    EXPECT_TRUE(bar->getState(sfVisible));
    EXPECT_EQ(charOf(bar, 0, 0), U'▲');
}

}  // namespace
