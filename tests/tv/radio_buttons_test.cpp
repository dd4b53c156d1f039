/*
 * The tests drive a RadioButtons cluster in the fixture's dialog as a user would. Keys and mouse
 * actions are queued on the fake terminal, run() lets the program work through them and draw, and
 * the checks then read the cluster's value and sel, the drawn rows and their colours. Input
 * therefore has to be queued before run(), and the drawn rows are read after it. A few tests call
 * handleEvent, setData or getData directly, where the result shows without a run.
 */
#include "tv/views/radio_buttons.h"

#include <gtest/gtest.h>

#include "control_fixture.h"
#include "tv/core/keys.h"
#include "tv/views/input_line.h"

namespace {

using controls_test::dialogColor;
using namespace tv;

class RadioButtonsTest : public controls_test::ControlFixture {
  protected:
    // The rectangle gives 18 columns and 3 rows, one row per item. The tildes enclose the hot
    // letter and take no column on the screen.
    RadioButtons* addLabelled() {
        return add(std::make_unique<RadioButtons>(Rect(2, 2, 20, 5),
                                                  std::vector<std::string>{"~A~lfa", "~B~eta", "~G~amma"}));
    }
    // Rows whose meaning a text beside them tells: only the marks show.
    RadioButtons* addUnlabelled(int rows) {
        // Five columns hold exactly " (•) ", so an item with an empty label fills its row with the
        // mark alone.
        return add(std::make_unique<RadioButtons>(Rect(30, 2, 35, 2 + rows), std::vector<std::string>(rows)));
    }
};

TEST_F(RadioButtonsTest, UnlabelledItemsShowOnlyTheirMarksOnePerRow) {
    auto* radio = addUnlabelled(4);
    radio->setValue(2);
    run();
    EXPECT_EQ(rowOf(radio, 0), " ( ) ");
    EXPECT_EQ(rowOf(radio, 1), " ( ) ");
    EXPECT_EQ(rowOf(radio, 2), " (•) ");
    EXPECT_EQ(rowOf(radio, 3), " ( ) ");
}

TEST_F(RadioButtonsTest, LabelsFollowTheMarkWithTheHotLetterInItsColour) {
    auto* radio = addLabelled();
    add(std::make_unique<InputLine>(Rect(2, 8, 20, 9), 10));  // takes the focus away
    run();
    // Five columns of mark, four of "Alfa" and nine blanks make up the 18 columns. Item 0 is
    // marked although no value was set.
    EXPECT_EQ(rowOf(radio, 0), " (•) Alfa         ");
    EXPECT_EQ(rowOf(radio, 2), " ( ) Gamma        ");
    // The label starts at column 5, right after the mark, so column 5 is the "A" and column 6 the
    // "l".
    EXPECT_EQ(attrOf(radio, 5, 0), dialogColor(18)) << "hot letter";
    EXPECT_EQ(attrOf(radio, 6, 0), dialogColor(16)) << "normal text";
    EXPECT_EQ(attrOf(radio, 1, 0), dialogColor(16));
}

TEST_F(RadioButtonsTest, TheFocusedItemIsDrawnSelected) {
    auto* radio = addLabelled();
    radio->setValue(1);
    radio->focus();
    run();
    EXPECT_EQ(attrOf(radio, 1, 1), dialogColor(17));
    EXPECT_EQ(attrOf(radio, 6, 1), dialogColor(17));
    EXPECT_EQ(attrOf(radio, 5, 1), dialogColor(18)) << "hot letter of the selected item";
    EXPECT_EQ(attrOf(radio, 1, 0), dialogColor(16));
    // The cursor stands between the brackets, where the dot of the focused item is.
    EXPECT_EQ(term.cursor(), at(radio, 2, 1));
}

TEST_F(RadioButtonsTest, KeysMoveAndChooseWhileFocused) {
    // Moves wrap at both ends: Up from 0 gives 2, and Up twice from 1 goes by 0 to 2. While the
    // cluster has the focus a plain hot letter works in either case, and Space on the current item
    // leaves it chosen.
    struct Case {
        std::uint16_t start;
        std::vector<std::uint16_t> keys;
        std::uint16_t value;
    } cases[] = {
        {0, {kbDown}, 1},  {2, {kbDown}, 0}, {0, {kbUp}, 2},    {1, {kbUp, kbUp}, 2},
        {0, {kbRight}, 1}, {0, {kbLeft}, 2}, {2, {kbRight}, 0}, {0, {kbAltG}, 2},
        {0, {'b'}, 1},     {2, {'A'}, 0},    {1, {kbSpace}, 1}, {0, {kbDown, kbSpace}, 1},
    };
    auto* radio = addLabelled();
    for (const auto& c : cases) {
        // One cluster serves all the cases, so each sets its own start and is not affected by the
        // value the last one left.
        radio->setValue(c.start);
        radio->focus();
        for (auto k : c.keys) term.pushKey(k);
        run();
        EXPECT_EQ(radio->value, c.value) << "from " << c.start << ", first key " << std::hex << c.keys[0];
        EXPECT_EQ(radio->sel, c.value);
    }
}

TEST_F(RadioButtonsTest, AltHotLetterChoosesFromAnywhereInTheDialogPlainLetterDoesNot) {
    auto* radio = addLabelled();
    auto* line = add(std::make_unique<InputLine>(Rect(2, 8, 20, 9), 10));
    // The input line was added last and holds the focus. The rest of the test means nothing
    // without that, hence ASSERT.
    ASSERT_TRUE(line->getState(sfSelected));
    term.pushKey('g');
    run();
    EXPECT_EQ(radio->value, 0) << "a plain letter is typed into the focused line";
    EXPECT_EQ(line->text(), "g");
    term.pushKey(kbAltB);
    run();
    EXPECT_EQ(radio->value, 1);
    EXPECT_TRUE(radio->getState(sfSelected)) << "the hot letter moves the focus to the cluster";
}

TEST_F(RadioButtonsTest, LeavesKeysItDoesNotUse) {
    auto* radio = addLabelled();
    radio->focus();
    // None of these keys moves or chooses, and 'x' is not among the hot letters A, B and G. An
    // event still marked evKeyDown was not consumed, so other views can have it.
    for (std::uint16_t key : {kbDel, kbEnter, kbF2, kbBack, std::uint16_t('x')}) {
        Event e = Event::key(key);
        radio->handleEvent(e);
        EXPECT_EQ(e.what, evKeyDown) << std::hex << key;
    }
    EXPECT_EQ(radio->value, 0);
}

TEST_F(RadioButtonsTest, ClickChoosesTheItemUnderTheMouse) {
    auto* radio = addUnlabelled(4);
    add(std::make_unique<InputLine>(Rect(2, 8, 20, 9), 10));
    click(radio, 2, 3);
    run();
    EXPECT_EQ(radio->value, 3);
    EXPECT_TRUE(radio->getState(sfSelected));
    EXPECT_EQ(rowOf(radio, 3), " (•) ");
}

TEST_F(RadioButtonsTest, ReleasingOffThePressedItemChoosesNothing) {
    auto* radio = addUnlabelled(4);
    // The press is on item 1 and the release on item 2. The value stays 0, so neither of them was
    // taken.
    term.press(at(radio, 2, 1));
    term.moveMouse(at(radio, 2, 2));
    term.release(at(radio, 2, 2));
    run();
    EXPECT_EQ(radio->value, 0);
}

TEST_F(RadioButtonsTest, UnavailableItemsAreSkippedAndGrey) {
    auto* radio = addLabelled();
    // The mask has one bit per item: 0x2 is bit 1, "Beta". Down from item 0 then lands on 2, and a
    // click on row 1 leaves the value at 2.
    radio->setButtonState(0x2, false);
    radio->focus();
    term.pushKey(kbDown);
    run();
    EXPECT_EQ(radio->value, 2);
    EXPECT_EQ(attrOf(radio, 6, 1), dialogColor(31));
    click(radio, 6, 1);
    run();
    EXPECT_EQ(radio->value, 2);
}

TEST_F(RadioButtonsTest, ExchangesItsValueAsTwoBytes) {
    auto* radio = addUnlabelled(2);
    EXPECT_EQ(radio->dataSize(), 2u);
    std::uint16_t v = 1;
    radio->setData(&v);
    EXPECT_EQ(radio->value, 1);
    EXPECT_EQ(radio->sel, 1);
    // Both bytes start out set, so a getData that wrote only one of them would not give 1.
    std::uint16_t out = 0xFFFF;
    radio->getData(&out);
    EXPECT_EQ(out, 1);
    run();
    EXPECT_EQ(rowOf(radio, 1), " (•) ");

    v = 7;  // no such item: nothing is marked, the keys still move within the items
    radio->setData(&v);
    EXPECT_EQ(radio->sel, 1);
    // Down starts from sel, not from the value 7: item 1 is the last of two, so the move wraps to
    // 0.
    radio->focus();
    term.pushKey(kbDown);
    run();
    EXPECT_EQ(radio->value, 0);
}

}  // namespace
