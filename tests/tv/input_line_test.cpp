#include "tv/views/input_line.h"

#include <gtest/gtest.h>

#include <cstring>

#include "control_fixture.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/core/keys.h"

namespace {

using controls_test::dialogColor;
using namespace tv;
using namespace text::literals;

class InputLineTest : public controls_test::ControlFixture {
  protected:
    // A field showing 8 characters between its edge cells.
    InputLine* addLine(int maxLen = 20) {
        return add(std::make_unique<InputLine>(Rect(2, 2, 12, 3), maxLen));
    }
    // The low byte holds the character: 0x19 is 25, the control code of Y, the 25th letter. The
    // high byte is the scan code of the key.
    static std::uint16_t ctrlY() { return 0x1519; }
};

TEST_F(InputLineTest, TypedCharactersAreInsertedUpToTheMaximumLength) {
    auto* line = addLine(5);
    term.pushText("abcdefg");
    run();
    EXPECT_EQ(line->text(), "abcde");
    EXPECT_EQ(line->curPos(), 5);
}

// Twelve characters meet eight visible cells, so the view has moved on by 12 - 8 = 4 and begins at
// the fifth one. The sum works because code page 852 stores a Polish letter in one byte, where
// UTF-8 takes two.
TEST_F(InputLineTest, PolishLettersAreStoredAsCodePage852Bytes) {
    auto* line = addLine(40);
    term.pushText("Zażółć gęślą");
    run();
    EXPECT_EQ(line->text(), "Zażółć gęślą"_cp);
    EXPECT_EQ(rowOf(line, 0), "◄łć gęślą ") << "the end of the text stays in view";
}

// A character the code page has no byte for (the terminal reports it as kbUnknownChar) is dropped by an
// ordinary line, as a terminal of the code page would never have sent it.
TEST_F(InputLineTest, ACharacterTheCodePageCannotHoldIsDroppedByAnOrdinaryLine) {
    auto* line = addLine(40);
    term.pushText(
        "a\xF0\x9F\x98\x80"
        "b€c");
    run();
    EXPECT_EQ(line->text(), "abc");
    EXPECT_EQ(term.find("Tego znaku nie można wpisać").x, -1) << term.text(Rect(0, 0, 80, 25));
}

// A line for a file name refuses it openly: the text stays as it was and a box says why, so no name
// loses a character unseen.
TEST_F(InputLineTest, ACharacterTheCodePageCannotHoldIsRefusedAndSaidSoInAFileName) {
    auto* line = addLine(40);
    line->setRefusesUnknownCharacters(true);
    term.pushText("ab");
    term.pushText("\xF0\x9F\x98\x80");  // an emoji: the script runs out with the box open
    run();
    EXPECT_NE(term.find("Tego znaku nie można wpisać").x, -1) << term.text(Rect(0, 0, 80, 25));
    EXPECT_EQ(line->text(), "ab");
    EXPECT_EQ(line->curPos(), 2);
    term.pushText("c€d");
    term.pushKey(kbEnter);  // closes the box the euro sign opened; "d" went to the box
    term.pushText("e");
    run();
    EXPECT_EQ(line->text(), "abce");
}

TEST_F(InputLineTest, EditingKeys) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        const char* text;
        int cursor;
    } cases[] = {
        {"typing replaces the text selected on focus", {'x'}, "x", 1},
        {"backspace deletes the selection", {kbBack}, "", 0},
        {"backspace before the cursor", {kbEnd, kbBack}, "abcde", 5},
        {"backspace at the start does nothing", {kbHome, kbBack}, "abcdef", 0},
        {"del under the cursor", {kbHome, kbDel}, "bcdef", 0},
        {"del at the end does nothing", {kbEnd, kbDel}, "abcdef", 6},
        {"del deletes the selection", {kbDel}, "", 0},
        {"left and insert", {kbEnd, kbLeft, kbLeft, 'X'}, "abcdXef", 5},
        {"right stops at the end",
         {kbHome, kbRight, kbRight, kbRight, kbRight, kbRight, kbRight, kbRight, 'Y'},
         "abcdefY",
         7},
        {"insert key switches to overwrite", {kbHome, kbIns, 'X', 'Y'}, "XYcdef", 2},
        {"overwrite twice is insert again", {kbHome, kbIns, kbIns, 'X'}, "Xabcdef", 1},
        {"overwrite at the end appends", {kbEnd, kbIns, 'Z'}, "abcdefZ", 7},
        {"ctrl-y clears", {kbHome, ctrlY()}, "", 0},
        {"a moved cursor drops the selection", {kbLeft, 'X'}, "abcdeXf", 6},
    };
    auto* line = addLine(20);
    // A case starts with the whole text selected and the cursor at 6. So {kbLeft, 'X'} moves to 5,
    // which drops the selection, inserts there and ends at 6 with "abcdeXf".
    for (const auto& c : cases) {
        line->setText("abcdef");
        line->focus();
        // The cases share one field, so overwrite mode may be left over from the case before. An
        // Ins queued ahead of the case's own keys turns it off; otherwise a later 'X' would
        // replace a letter.
        if (line->overwrite()) term.pushKey(kbIns);
        for (auto k : c.keys) term.pushKey(k);
        run();
        EXPECT_EQ(line->text(), c.text) << c.name;
        EXPECT_EQ(line->curPos(), c.cursor) << c.name;
    }
}

TEST_F(InputLineTest, ConsumesItsEditingKeysAndLeavesTheOthers) {
    auto* line = addLine();
    line->setText("abc");
    line->focus();
    struct Case {
        std::uint16_t key;
        bool consumed;
    } cases[] = {{kbDel, true},   {kbBack, true},   {kbLeft, true}, {kbHome, true}, {kbIns, true},
                 {'q', true},     {kbEnter, false}, {kbEsc, false}, {kbTab, false}, {kbUp, false},
                 {kbDown, false}, {kbF2, false},    {kbAltW, false}};
    // The state carries over from key to key: Del removes the selected text, so Back, Left and
    // Home meet an empty line and must still be consumed.
    for (const auto& c : cases) {
        Event e = Event::key(c.key);
        line->handleEvent(e);
        EXPECT_EQ(e.what == evNothing, c.consumed) << std::hex << c.key;
    }
}

TEST_F(InputLineTest, ScrollsSidewaysWithArrowsAtTheEdges) {
    auto* line = addLine(30);
    line->setText("0123456789ABCDEFGHIJ");
    line->focus();
    term.pushKey(kbEnd);
    run();
    // The cursor stands behind the last character, at 20, in column 9. That leaves positions 12 to
    // 19 for the eight cells, and 1 + 20 - 12 gives the cursor column.
    EXPECT_EQ(line->firstPos(), 12);
    EXPECT_EQ(rowOf(line, 0), "◄CDEFGHIJ ");
    EXPECT_EQ(attrOf(line, 0, 0), dialogColor(21));
    EXPECT_EQ(term.cursor(), at(line, 9, 0));
    term.pushKey(kbHome);
    run();
    EXPECT_EQ(line->firstPos(), 0);
    EXPECT_EQ(rowOf(line, 0), " 01234567►");
    EXPECT_EQ(attrOf(line, 9, 0), dialogColor(21));
    EXPECT_EQ(term.cursor(), at(line, 1, 0));
}

TEST_F(InputLineTest, ClickOnAnEdgeArrowScrolls) {
    auto* line = addLine(30);
    line->setText("0123456789ABCDEFGHIJ");
    line->focus();
    term.pushKey(kbHome);
    click(line, 9, 0);
    run();
    EXPECT_EQ(line->firstPos(), 1);
    click(line, 0, 0);
    run();
    EXPECT_EQ(line->firstPos(), 0);
}

TEST_F(InputLineTest, MousePlacesTheCursorAndDragSelects) {
    auto* line = addLine();
    line->setText("abcdef");
    line->focus();
    click(line, 3, 0);
    run();
    EXPECT_EQ(line->curPos(), 2);
    EXPECT_EQ(line->selStart(), line->selEnd());
    // Columns 2 and 5 lie over positions 1 and 4. The end is exclusive: "bcd" is selected, column
    // 5 keeps the plain colour, and typing Z leaves "aZef".
    term.press(at(line, 2, 0));
    term.moveMouse(at(line, 5, 0));
    term.release(at(line, 5, 0));
    run();
    EXPECT_EQ(line->selStart(), 1);
    EXPECT_EQ(line->selEnd(), 4);
    EXPECT_EQ(attrOf(line, 2, 0), dialogColor(20));
    EXPECT_EQ(attrOf(line, 4, 0), dialogColor(20));
    EXPECT_EQ(attrOf(line, 5, 0), dialogColor(19));
    term.pushKey('Z');
    run();
    EXPECT_EQ(line->text(), "aZef");
}

TEST_F(InputLineTest, ExchangesItsTextAsAShortString) {
    auto* line = addLine(10);
    // One length byte comes before the room for 10 characters.
    EXPECT_EQ(line->dataSize(), 11u);
    unsigned char in[11] = {3, 'x', 'y', 'z'};
    line->setData(in);
    EXPECT_EQ(line->text(), "xyz");
    EXPECT_EQ(line->selStart(), 0) << "new data is selected as a whole";
    EXPECT_EQ(line->selEnd(), 3);
    EXPECT_EQ(line->curPos(), 3);
    unsigned char out[11];
    // The filler makes bytes that getData() leaves untouched stand out from the zeros it has to
    // write.
    std::memset(out, 0xEE, sizeof out);
    line->getData(out);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(std::memcmp(out + 1, "xyz", 3), 0);
    EXPECT_EQ(out[4], 0) << "the rest of the record is cleared";
    EXPECT_EQ(out[10], 0);
}

TEST_F(InputLineTest, SetDataTakesNoMoreThanTheLineHolds) {
    auto* line = addLine(4);
    // The record is 5 bytes long, so the length must be cut to the field's 4 before copying;
    // trusting 200 would read far past the array.
    unsigned char in[5] = {200, 'a', 'b', 'c', 'd'};  // a damaged length byte
    line->setData(in);
    EXPECT_EQ(line->text(), "abcd");
    line->setText("123456");
    EXPECT_EQ(line->text(), "1234");
}

TEST_F(InputLineTest, NewDataIsShownSelectedWithoutTheFocus) {
    auto* other = addLine();
    auto* line = add(std::make_unique<InputLine>(Rect(2, 4, 12, 5), 20));
    other->focus();
    line->setText("abc");
    run();
    EXPECT_EQ(rowOf(line, 0), " abc      ");
    EXPECT_EQ(attrOf(line, 1, 0), dialogColor(19)) << "the selection shows only in the focused line";
    line->focus();
    run();
    EXPECT_EQ(attrOf(line, 1, 0), dialogColor(20));
    EXPECT_EQ(attrOf(line, 3, 0), dialogColor(20));
    EXPECT_EQ(attrOf(line, 4, 0), dialogColor(19));
}

TEST_F(InputLineTest, ADisabledLineIsShownButNeverFocusedOrEdited) {
    auto* active = addLine();
    auto* disabled = add(std::make_unique<InputLine>(Rect(2, 4, 12, 5), 20));
    disabled->setState(sfDisabled, true);
    disabled->setText("fixed");
    active->focus();
    term.pushKey(kbTab);
    run();
    EXPECT_FALSE(disabled->getState(sfSelected));
    // Tab and the mouse are the two ways tried to reach the disabled field; the letters typed
    // afterwards must not land in it.
    click(disabled, 2, 0);
    term.pushText("zz");
    run();
    EXPECT_EQ(disabled->text(), "fixed");
    EXPECT_EQ(rowOf(disabled, 0), " fixed    ");
}

TEST_F(InputLineTest, ValidForEveryCommand) {
    auto* line = addLine();
    for (std::uint16_t cmd : {cmValid, cmOK, cmCancel, cmQuit}) EXPECT_TRUE(line->valid(cmd));
}

}  // namespace
