/*
 * Checks how a list box takes over a sorted collection of strings: newList() sets the range, the
 * scroll bar limit and the focus, and getText() supplies the rows. The collection sorts on
 * insertion, so row numbers follow compare() and not the order in which a test names the items.
 * Missing lists, empty lists and entries without a string are covered too.
 */
#include "tv/views/list_box.h"

#include <gtest/gtest.h>

#include "control_fixture.h"
#include "tv/core/keys.h"
#include "tv/views/scroll_bar.h"

namespace {

using namespace tv;

class Names : public TextCollection {
  public:
    // A null entry sorts before any string, and two nulls are equal. With a null and b set the
    // result is 0 - 1 = -1. Testing for null first keeps the string comparison from dereferencing
    // it.
    int compare(const std::string* a, const std::string* b) const override {
        if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
        return a->compare(*b) < 0 ? -1 : a->compare(*b) > 0 ? 1 : 0;
    }
};

std::unique_ptr<Names> names(std::initializer_list<const char*> items, bool withNull = false) {
    auto list = std::make_unique<Names>();
    for (const char* s : items) list->insert(std::make_unique<std::string>(s));
    if (withNull) list->insert(nullptr);
    return list;
}

class RecordingBox : public ListBox {
  public:
    using ListBox::ListBox;
    // Recorded after the base class has acted, so moves also shows the calls newList() makes
    // through the virtual function.
    void focusItem(int item) override {
        ListBox::focusItem(item);
        moves.push_back(item);
    }
    std::vector<int> moves;
};

class ListBoxTest : public controls_test::ControlFixture {};

TEST_F(ListBoxTest, NewListSetsTheRangeAndFocusesTheFirstRow) {
    auto* bar = add(std::make_unique<ScrollBar>(Rect(22, 2, 23, 6)));
    auto* box = add(std::make_unique<RecordingBox>(Rect(2, 2, 22, 6), 1, bar));
    box->newList(names({"BETA", "ALFA", "GAMMA"}));
    EXPECT_EQ(box->range, 3);
    EXPECT_EQ(box->moves, std::vector<int>{0});
    // The bar runs over item numbers from 0, so three items give a maximum of 2.
    EXPECT_EQ(bar->maxVal, 2);
    ASSERT_NE(box->list(), nullptr);
    EXPECT_EQ(box->list()->textAt(0), "ALFA");
    run();
    EXPECT_EQ(rowOf(box, 0), " ALFA               ");
    EXPECT_EQ(rowOf(box, 2), " GAMMA              ");

    box->moves.clear();
    box->newList(names({}));
    EXPECT_EQ(box->range, 0);
    EXPECT_TRUE(box->moves.empty()) << "an empty list focuses nothing";
    box->newList(nullptr);
    EXPECT_EQ(box->range, 0);
    EXPECT_EQ(box->getText(0, 10), "");
}

TEST_F(ListBoxTest, AnEntryWithoutATextIsAnEmptyRow) {
    auto* box = add(std::make_unique<ListBox>(Rect(2, 2, 22, 6), 1, nullptr));
    box->newList(names({"ALFA"}, true));
    ASSERT_EQ(box->range, 2);
    // The null entry was inserted last but sorts first, which pushes ALFA to row 1. It still
    // counts as an item.
    EXPECT_EQ(box->getText(0, 20), "");
    EXPECT_EQ(box->getText(1, 20), "ALFA");
    EXPECT_EQ(box->getText(1, 2), "AL");
    run();
    EXPECT_EQ(rowOf(box, 0), "                    ");
    EXPECT_EQ(rowOf(box, 1), " ALFA               ");
    box->focus();
    term.pushKey(kbDown);
    run();
    EXPECT_EQ(box->focused, 1);
}

}  // namespace
