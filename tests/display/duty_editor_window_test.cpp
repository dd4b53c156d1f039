#include "display/duty_editor_window.h"

#include <gtest/gtest.h>

#include "display/editor_button.h"
#include "editor_screen.h"
#include "roster/date_input_line.h"
#include "tv/core/keys.h"
#include "tv/views/input_line.h"
#include "tv/views/radio_buttons.h"

namespace {

using namespace editor_screen;

// Colours under the real application palette: the editor is drawn as a gray dialog.
constexpr std::uint8_t kStaticText = 0x70;      // black on light gray
constexpr std::uint8_t kActiveFrame = 0x7F;     // white on light gray
constexpr std::uint8_t kInputNormal = 0x1F;     // white on blue
constexpr std::uint8_t kButtonNormal = 0x20;    // black on green
constexpr std::uint8_t kButtonSelected = 0x2F;  // white on green

// Plain ASCII, so byte offsets equal characters. A cut at 40 falls just after "GLOWNYM " and
// leaves the 10 characters "W KRAKOWIE" for a second line.
const std::string k50 = "APTEKA POD ZLOTYM LWEM NA RYNKU GLOWNYM W KRAKOWIE";  // 50 characters
// Longer than two lines of 40, so a pair of lines holds 80 characters and the last 7 have no room.
const std::string k90 = k50 + " ULICA SZEROKA NUMER CZTERDZIESCI DWA";         // 87 characters

class DutyEditorLayout : public EditorScreen {};

TEST_F(DutyEditorLayout, ShowsTheControlsWhereTheyBelongInModeTwo) {
    build(2);
    run();
    EXPECT_NE(term.rowText(kTop).find(" DYŻUR "), std::string::npos) << "title, whatever the argument said";
    EXPECT_EQ(term.charAt(0, kTop), U'╔') << "the editor is the selected window";
    EXPECT_EQ(term.attr(0, kTop), kActiveFrame) << "dialog colours, not a blue window";
    // The editor's last desktop row is 22, because its bounds end before 23; the desktop starts
    // one row down the screen, which makes it row 23 here.
    EXPECT_EQ(term.charAt(79, 23), U'╝') << "reaches the bottom of the desktop";

    EXPECT_EQ(term.textAt(5, kTop + 2, 15), "Początek dyżuru");
    EXPECT_EQ(term.attr(5, kTop + 2), kStaticText);
    // Both ends of the field are probed: cells 22 to 33 make 12, which is a ten-character date
    // from column 23 with one blank cell on either side.
    EXPECT_EQ(term.attr(22, kTop + 2), kInputNormal) << "the date line";
    EXPECT_EQ(term.attr(33, kTop + 2), kInputNormal);

    // Positions are relative to the window, as in the fixture's button table; kTop is added when
    // the screen is read.
    struct Row {
        int x, y;
        const char* text;
    };
    const Row rows[] = {
        {59, 2, "  WSTAW DYŻUR  ▄"},
        {59, 3, " ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀"},
        {59, 4, " USUŃ DYŻUR    ▄"},
        {59, 6, "  ZAPISZ LISTĘ ▄"},
        {59, 8, " CZYŚĆ CAŁY    ▄"},
        {59, 10, "  KASUJ LINIĘ  ▄"},
        {18, 10, "  WYŚLIJ TEKST ▄"},
        {6, 10, " WYŚLIJ  ▄"},
        {5, 5, "1"},
        {5, 6, "2"},
        {5, 7, "3"},
        {5, 8, "4"},
        {49, 5, " (•) "},
        {49, 6, " ( ) "},
        {49, 7, " ( ) "},
        {49, 8, " ( ) "},
    };
    for (const Row& r : rows) {
        // textAt takes a width in cells while the literals are UTF-8, so characters are counted
        // and not bytes: "  WSTAW DYŻUR  ▄" is 19 bytes but 16 cells. decodeUtf8 moves pos on by
        // one character.
        int width = 0;
        for (std::size_t pos = 0; r.text[pos] != '\0'; ++width) text::decodeUtf8(r.text, pos);
        EXPECT_EQ(term.textAt(r.x, kTop + r.y, width), r.text) << "at " << r.x << "," << r.y;
    }
    EXPECT_EQ(term.attr(60, kTop + 4), kButtonNormal);
    // Each edit line covers cells 7 to 48: 40 characters of text from column 8 and a blank margin
    // at both ends, 42 cells in all.
    for (int y = 5; y <= 8; ++y) {
        EXPECT_EQ(term.attr(7, kTop + y), kInputNormal) << "edit line row " << y;
        EXPECT_EQ(term.attr(48, kTop + y), kInputNormal);
        EXPECT_EQ(term.textAt(7, kTop + y, 42), std::string(42, ' '));
    }
}

TEST_F(DutyEditorLayout, NumbersThePairsOfLinesInEveryOtherMode) {
    for (std::uint8_t mode : {std::uint8_t{4}, std::uint8_t{0}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        build(mode);
        run();
        EXPECT_EQ(term.textAt(5, kTop + 5, 1), "1");
        EXPECT_EQ(term.textAt(5, kTop + 6, 1), " ");
        EXPECT_EQ(term.textAt(5, kTop + 7, 1), "2");
        EXPECT_EQ(term.textAt(5, kTop + 8, 1), " ");
        // The next pass builds another editor, so this one is taken off the desktop and destroyed.
        // The editor pointer dangles until build() sets it again.
        app.deskTop->remove(editor).reset();
    }
}

TEST_F(DutyEditorLayout, TabSkipsTheFourLinesWhichNeverTakeTheFocus) {
    build(2);
    std::vector<const tv::View*> visited;
    // Twelve presses make more than one full round, since the seven buttons, the date line and the
    // selector give nine stops. The lines are checked after each press, so one that held the focus
    // just in passing is caught too.
    for (int i = 0; i < 12; ++i) {
        term.pushKey(tv::kbTab);
        run();
        visited.push_back(editor->current);
        for (std::size_t l = 0; l < 4; ++l) EXPECT_FALSE(focused(editor->editLine(l))) << "line " << l + 1;
    }
    EXPECT_NE(std::find(visited.begin(), visited.end(), editor->LineSelector), visited.end());
    EXPECT_NE(std::find(visited.begin(), visited.end(), editor->DateInput), visited.end());
    EXPECT_NE(std::find(visited.begin(), visited.end(), editor->InsertButton), visited.end());
}

struct StoreCase;
void PrintTo(const StoreCase& c, std::ostream* os);

// Placing a chosen pharmacy: the lines and the selected line before, the name, and what follows.
struct PlaceCase {
    const char* what;
    // May hold fewer than four entries; setLines empties the remaining lines.
    std::vector<std::string> before;
    std::uint16_t selected;
    std::optional<std::string> name;  // nullopt: an entry without a name
    // Must hold four entries, because check() compares it with the editor's four lines and then
    // indexes it for each screen row.
    std::vector<std::string> after;
    std::uint16_t selectedAfter;
    // Expected when no line or pair is left free, or when the marker was placed, since the duty is
    // then ready to be inserted.
    bool insertFocused;
};

// gtest calls this to describe the parameter in its reports; without it a case would appear as a
// dump of its bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.what;
}

class PlacePharmacyName : public EditorScreen, public testing::WithParamInterface<PlaceCase> {
  protected:
    void check(std::uint8_t mode) {
        const PlaceCase& c = GetParam();
        build(mode);
        // The focus starts away from the insert button, so finding it there later proves that the
        // choice moved it.
        editor->DateInput->focus();
        setLines(c.before, c.selected);
        choose(c.name ? std::optional<std::string_view>(*c.name) : std::nullopt);
        // State is compared before run(), as the broadcast has been handled by the time choose()
        // returns. The screen checks below need run() to redraw first.
        EXPECT_EQ(lines(), c.after);
        EXPECT_EQ(editor->LineSelector->value, c.selectedAfter);
        EXPECT_EQ(focused(editor->InsertButton), c.insertFocused);
        run();
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string shown = term.textAt(kLineTextX, kTop + 5 + static_cast<int>(i), 40);
            // CP852 has one byte per character, so its size gives the cells used: "dyżur własny"
            // is 14 bytes in UTF-8 but 12 in CP852, which leaves 28 blanks. A line of 20 blanks
            // looks like an empty one here, so lines() above is what tells them apart.
            EXPECT_EQ(shown, c.after[i] + std::string(40 - text::utf8ToCp852(c.after[i]).size(), ' '))
                << "row " << i;
        }
        // The selector's " (•) " starts at column 49, which puts the mark at 51. Checking all four
        // rows also shows that no second mark is left behind.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(term.charAt(51, kTop + 5 + i), i == c.selectedAfter ? U'•' : U' ') << "mark " << i;
    }
};

// Each mode needs a suite of its own, because an instantiation runs its values through every
// TEST_P of the suite and these results hold for mode 2 alone.
class PlaceOnePerLine : public PlacePharmacyName {};
TEST_P(PlaceOnePerLine, FillsTheSelectedLineAndMovesToTheFirstFreeOne) {
    check(2);
}
INSTANTIATE_TEST_SUITE_P(
    ModeTwo, PlaceOnePerLine,
    testing::Values(
        PlaceCase{
            "first name into an empty editor", {}, 0, "APTEKA NR 1", {"APTEKA NR 1", "", "", ""}, 1, false},
        PlaceCase{"line 3 selected after two", {"A", "B"}, 2, "C", {"A", "B", "C", ""}, 3, false},
        PlaceCase{"the last free line fills and the focus goes to the insert button",
                  {"A", "B", "C"},
                  3,
                  "D",
                  {"A", "B", "C", "D"},
                  3,
                  true},
        PlaceCase{"a full editor replaces the selected line",
                  {"A", "B", "C", "D"},
                  1,
                  "X",
                  {"A", "X", "C", "D"},
                  1,
                  true},
        PlaceCase{"the lowest empty line is selected, not the next one",
                  {"A", "", "C", ""},
                  2,
                  "X",
                  {"A", "", "X", ""},
                  1,
                  false},
        PlaceCase{"the marker empties the other lines",
                  {"A", "B", "C", "D"},
                  2,
                  "DYŻUR WŁASNY",
                  {"DYŻUR WŁASNY", "", "", ""},
                  0,
                  true},
        PlaceCase{"a name after the marker replaces it",
                  {"DYŻUR WŁASNY"},
                  2,
                  "APTEKA",
                  {"APTEKA", "", "", ""},
                  1,
                  false},
        PlaceCase{"a name is cut to 40 characters", {}, 0, k50, {k50.substr(0, 40), "", "", ""}, 1, false},
        PlaceCase{"the marker in lower case is an ordinary name",
                  {},
                  0,
                  "dyżur własny",
                  {"dyżur własny", "", "", ""},
                  1,
                  false},
        PlaceCase{"an entry without a name empties the selected line",
                  {"A", "B"},
                  1,
                  std::nullopt,
                  {"A", "", "", ""},
                  1,
                  false}));

class PlaceOnePerPair : public PlacePharmacyName {};
TEST_P(PlaceOnePerPair, FillsThePairOfTheSelectedLine) {
    check(4);
}
INSTANTIATE_TEST_SUITE_P(
    ModeFour, PlaceOnePerPair,
    testing::Values(PlaceCase{"a short name, 20 blanks in the second line",
                              {},
                              0,
                              "APTEKA NR 12",
                              {"APTEKA NR 12", std::string(20, ' '), "", ""},
                              2,
                              false},
                    PlaceCase{"a 50-character name is split over the pair",
                              {},
                              0,
                              k50,
                              {k50.substr(0, 40), k50.substr(40), "", ""},
                              2,
                              false},
                    PlaceCase{"the second part takes at most 40 characters",
                              {},
                              0,
                              k90,
                              {k90.substr(0, 40), k90.substr(40, 40), "", ""},
                              2,
                              false},
                    PlaceCase{"line 2 selected fills the first pair",
                              {},
                              1,
                              "A",
                              {"A", std::string(20, ' '), "", ""},
                              2,
                              false},
                    PlaceCase{"the second pair fills and the focus goes to the insert button",
                              {"A", "B"},
                              2,
                              "C",
                              {"A", "B", "C", std::string(20, ' ')},
                              2,
                              true},
                    PlaceCase{"line 4 selected fills the second pair, the empty first pair is selected",
                              {"", "", "C", "D"},
                              3,
                              "X",
                              {"", "", "X", std::string(20, ' ')},
                              0,
                              false},
                    PlaceCase{"the marker empties the other lines",
                              {"A", "B", "C", "D"},
                              3,
                              "DYŻUR WŁASNY",
                              {"DYŻUR WŁASNY", "", "", ""},
                              0,
                              true},
                    PlaceCase{"a name after the marker replaces it",
                              {"DYŻUR WŁASNY"},
                              2,
                              "APTEKA",
                              {"APTEKA", std::string(20, ' '), "", ""},
                              2,
                              false}));

TEST_F(DutyEditorLayout, ModeZeroPlacesNothing) {
    build(0);
    // The selected line is empty and others are free, so a name placed by any of the rules above
    // would show up in the comparison.
    setLines({"A", "", "C"}, 1);
    choose("APTEKA NR 1");
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "", "C", ""}));
    EXPECT_EQ(editor->LineSelector->value, 1);
}

TEST_F(DutyEditorLayout, TheModeIsReadWhenTheNameArrives) {
    build(0);
    OperatingMode = 2;
    choose("APTEKA NR 1");
    EXPECT_EQ(lines()[0], "APTEKA NR 1");
}

TEST_F(DutyEditorLayout, FillingTheLastLineBringsTheEditorToTheFront) {
    build(2);
    // This window covers columns 0 to 25 and overlaps the editor's top two rows. Column 30
    // therefore shows the editor's frame throughout, while the corner at column 0 becomes visible
    // again only when the editor is in front.
    auto* other = app.insertWindow(std::make_unique<tv::Window>(tv::Rect(0, 0, 26, 12), "KALENDARZ", 0));
    run();
    ASSERT_EQ(app.deskTop->current, other);
    EXPECT_EQ(term.charAt(30, kTop), U'─') << "passive frame while another window is selected";

    // Three names leave one line free, which is the last state in which the editor must not take
    // over from the window being used.
    for (const char* name : {"A", "B", "C"}) choose(name);
    EXPECT_EQ(app.deskTop->current, other) << "the editor stays behind while lines are free";
    choose("D");
    run();
    EXPECT_TRUE(editorSelected());
    EXPECT_TRUE(focused(editor->InsertButton));
    EXPECT_EQ(term.charAt(30, kTop), U'═');
    EXPECT_EQ(term.attr(61, kTop + 2), kButtonSelected) << "\"WSTAW DYŻUR \" shows the focus";
    EXPECT_EQ(term.charAt(0, kTop), U'╔') << "the editor now covers the other window's bottom";
}

TEST_F(DutyEditorLayout, TheMarkerBringsTheEditorToTheFrontAtOnce) {
    build(4);
    auto* other = app.insertWindow(std::make_unique<tv::Window>(tv::Rect(0, 0, 26, 12), "KALENDARZ", 0));
    ASSERT_EQ(app.deskTop->current, other);
    // One line is filled and three are empty, yet the editor comes forward: a marker completes the
    // duty without further names.
    choose("DYŻUR WŁASNY");
    EXPECT_TRUE(editorSelected());
    EXPECT_TRUE(focused(editor->InsertButton));
}

// Storing: the date typed and the lines, whether the roster is asked to store, and what CurrentDuty holds.
struct StoreCase {
    const char* what;
    const char* date;
    std::vector<std::string> lines;
    bool stored;
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.what;
}

class StoreEditorDuty : public EditorScreen, public testing::WithParamInterface<StoreCase> {};

TEST_P(StoreEditorDuty, AsksTheRosterOnlyForADatedNamedDutyAndClearsTheLinesEveryTime) {
    const StoreCase& c = GetParam();
    build(2);
    // Another window is selected first, so that the final checks prove the command brought the
    // editor to the front.
    auto* other = app.insertWindow(std::make_unique<tv::Window>(tv::Rect(0, 0, 26, 10), "KALENDARZ", 0));
    ASSERT_EQ(app.deskTop->current, other);
    typeDate(c.date);
    setLines(c.lines, 3);
    term.pushEvent(tv::Event::command(tv::evCommand, cmInsertDuty));  // "Wstaw Dyżur" from the menu
    run();

    // This must stop the test on a mismatch, because stored[0] is read further down.
    ASSERT_EQ(receiver->stored.size(), c.stored ? 1u : 0u);
    const roster::DutyDate typed = roster::ParseDutyDate(c.date);
    EXPECT_EQ(CurrentDuty.date(), typed) << "CurrentDuty takes the editor's duty in every case";
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(CurrentDuty.line(i).text(), i < c.lines.size() ? cp(c.lines[i]) : "") << "line " << i + 1;
    if (c.stored) {
        // The receiver took its copy when the request arrived, so equality means CurrentDuty was
        // already complete before the roster was asked.
        EXPECT_EQ(receiver->stored[0], CurrentDuty);
    }

    // These hold for refused duties as well: the lines are gone even when nothing was stored, and
    // the focus waits on the date for the next entry.
    EXPECT_EQ(lines(), (std::vector<std::string>(4)));
    EXPECT_EQ(editor->LineSelector->value, 0);
    EXPECT_EQ(dateText(), c.date) << "the date stays";
    EXPECT_TRUE(focused(editor->DateInput));
    EXPECT_TRUE(editorSelected());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreEditorDuty,
    testing::Values(StoreCase{"complete", " 5. 3.2024", {"APTEKA NR 1", "APTEKA NR 2"}, true},
                    StoreCase{"only line 2", "15.11.1999", {"", "APTEKA NR 2"}, true},
                    StoreCase{"only lines 3 and 4", " 5. 3.2024", {"", "", "C", "D"}, false},
                    StoreCase{"empty date", "", {"APTEKA NR 1"}, false},
                    StoreCase{"no day", "  . 3.2024", {"APTEKA NR 1"}, false},
                    StoreCase{"no month", " 5.  .2024", {"APTEKA NR 1"}, false},
                    StoreCase{"no year", "12", {"APTEKA NR 1"}, false},
                    StoreCase{
                        "a date typed without blanks is not a date", "5.3.2024", {"APTEKA NR 1"}, false},
                    StoreCase{"the first day of the years published", " 1. 1.1900", {"APTEKA NR 1"}, true},
                    StoreCase{"the last day of the years published", "31.12.2999", {"APTEKA NR 1"}, true}));

// A year no output of the roster can hold is refused where it is typed, in the words every part uses; the
// lines stay for the corrected date. Before, 1.1.3000 was stored and later made a calendar of no dates.
TEST_F(EditorScreen, AYearOutsideThePublishedYearsIsRefusedAndTheLinesStay) {
    struct Case {
        const char* date;
        const char* said;
    } cases[] = {
        {" 1. 1.3000", "Data 01.01.3000 poza zakresem lat"},
        {"31.12.1899", "Data 31.12.1899 poza zakresem lat"},
        {" 1. 1.  98", "Data 01.01.0098 poza zakresem lat"},
    };
    build(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        std::string shown;
        int idle = 0;
        term.setIdleHook([&] {
            if (idle++ == 0) shown = term.text(tv::Rect(0, 1, 80, 24));
        });
        typeDate(c.date);
        setLines({"APTEKA NR 1"}, 0);
        term.pushEvent(tv::Event::command(tv::evCommand, cmInsertDuty));
        run();
        term.setIdleHook(nullptr);
        EXPECT_TRUE(receiver->stored.empty());
        EXPECT_NE(shown.find("Błąd"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
        EXPECT_NE(shown.find("1900-2999"), std::string::npos) << shown;
        EXPECT_EQ(lines()[0], "APTEKA NR 1");
        EXPECT_TRUE(focused(editor->DateInput));
    }
}

class DutyEditorEditing : public EditorScreen {};

TEST_F(DutyEditorEditing, InsertButtonStoresThroughTheApplication) {
    build(2);
    typeDate(" 5. 3.2024");
    setLines({"APTEKA NR 1"}, 1);
    // The click must end in exactly one store request, so the size check below also rules out
    // storing the same duty twice.
    clickButton(kInsertButton.x, kInsertButton.y);
    run();
    ASSERT_EQ(receiver->stored.size(), 1u);
    EXPECT_EQ(receiver->stored[0].Line1.text(), "APTEKA NR 1");
    EXPECT_EQ((receiver->stored[0].date()), (roster::DutyDate{5, 3, 2024}));
    EXPECT_EQ(term.textAt(kLineTextX, kTop + 5, 11), "           ") << "the lines are cleared on the screen";
}

TEST_F(DutyEditorEditing, ClearAllEmptiesTheLinesAndKeepsTheDate) {
    build(2);
    typeDate(" 5. 3.2024");
    setLines({"A", "B", "C", "D"}, 2);
    clickButton(kClearAllButton.x, kClearAllButton.y);
    run();
    EXPECT_EQ(lines(), (std::vector<std::string>(4)));
    EXPECT_EQ(editor->LineSelector->value, 0);
    EXPECT_EQ(term.charAt(51, kTop + 5), U'•');
    EXPECT_EQ(dateText(), " 5. 3.2024");
    EXPECT_EQ(term.textAt(23, kTop + 2, 10), " 5. 3.2024");
    EXPECT_TRUE(receiver->stored.empty());
}

TEST_F(DutyEditorEditing, ClearLineEmptiesOnlyTheSelectedLineAndKeepsTheSelection) {
    build(2);
    setLines({"A", "B", "C", "D"}, 2);
    clickButton(kClearLineButton.x, kClearLineButton.y);  // seen as a command and again as a broadcast
    run();
    // As the command arrives twice, clearing has to be repeatable. If the selection moved on after
    // the first pass, the second would empty "D" as well.
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "B", "", "D"}));
    EXPECT_EQ(editor->LineSelector->value, 2);
}

TEST_F(DutyEditorEditing, DelInTheDateLineEditsTheDate) {
    build(2);
    typeDate(" 5. 3.2024");
    setLines({"A", "B", "C", "D"}, 0);
    editor->DateInput->focus();
    term.pushKeys({tv::kbHome, tv::kbDel});
    run();
    EXPECT_EQ(dateText(), "5. 3.2024");
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(DutyEditorEditing, DelOnTheLineSelectorClearsTheSelectedLine) {
    build(2);
    typeDate(" 5. 3.2024");
    setLines({"A", "B", "C", "D"}, 0);
    editor->LineSelector->focus();
    // The two Down keys move the selection from 0 to 2, and Del then empties "C". The same key
    // edits text in the date line, so the focused control decides its meaning.
    term.pushKeys({tv::kbDown, tv::kbDown, tv::kbDel});
    run();
    EXPECT_EQ(editor->LineSelector->value, 2);
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "B", "", "D"}));
    EXPECT_EQ(dateText(), " 5. 3.2024");
}

TEST_F(DutyEditorEditing, ShowsTheFocusedDutyAndLeavesTheSelectorWhereItWas) {
    build(2);
    setLines({"X", "Y"}, 2);
    CurrentDuty.setDate({5, 3, 2024});
    CurrentDuty.Line1.setText("APTEKA NR 1");
    CurrentDuty.Line3.setText(cp("APTEKA ŁUK"));
    // The broadcast carries no data: the editor takes the duty from CurrentDuty, which must be
    // filled beforehand.
    broadcast(cmDutyFocused);
    run();
    EXPECT_EQ(lines(), (std::vector<std::string>{"APTEKA NR 1", "", "APTEKA ŁUK", ""}));
    EXPECT_EQ(term.textAt(kLineTextX, kTop + 7, 10), "APTEKA ŁUK");
    EXPECT_EQ(term.textAt(23, kTop + 2, 10), " 5. 3.2024");
    EXPECT_EQ(editor->LineSelector->value, 2);
}

TEST_F(DutyEditorEditing, APickedDateReplacesTheTypedOneUnlessItsDayIsZero) {
    build(2);
    typeDate(" 1. 1.2000");
    // Month and year are usable here, so the zero day alone is what keeps the typed date in place.
    roster::DutyDate noDay{0, 3, 2024};
    broadcast(cmDatePicked, &noDay);
    EXPECT_EQ(dateText(), " 1. 1.2000");
    // The broadcast passes a pointer to this local date. It is handled before the call returns, so
    // the object has to live no longer than that.
    roster::DutyDate picked{15, 11, 2024};
    broadcast(cmDatePicked, &picked);
    run();
    EXPECT_EQ(term.textAt(23, kTop + 2, 10), "15.11.2024");
    EXPECT_EQ(editor->date(), picked);
}

}  // namespace
