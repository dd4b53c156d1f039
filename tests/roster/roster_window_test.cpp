#include "roster/roster_window.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "roster_screen.h"
#include "shared/duty_day.h"
#include "tv/core/keys.h"
#include "tv/views/scroll_bar.h"

namespace {

using namespace roster_screen;

class RosterWindowTest : public RosterScreen {};

TEST_F(RosterWindowTest, ShowsOneDateARowInDateOrderUnderItsOwnTitle) {
    // Out of order on purpose, with a two-digit year that sorts before every four-digit one.
    startWith(rosterBytes({{15, 3, 2024}, {1, 3, 2024}, {31, 12, 98}, {1, 4, 2024}, {2, 3, 2024}}));
    run();
    // Window bounds count from the desktop, which starts on screen row 1, so the frame's top row 0
    // is read at row 1. The 24 cells are the full width, 50 - 26.
    EXPECT_EQ(term.textAt(26, 1, 24), "╔═══ LISTA DYZURÓW ════╗") << "the title passed in is not used";
    // Day, month and year are padded to 2, 2 and 4 places, so the year 98 shows as two blanks and
    // 98. Five duties leave the last three of the eight rows blank.
    const char* expected[] = {"31.12.  98", " 1. 3.2024", " 2. 3.2024", "15. 3.2024",
                              " 1. 4.2024", "",           "",           ""};
    for (int i = 0; i < kListRows; ++i) EXPECT_EQ(row(i), shown(expected[i])) << "row " << i;
    EXPECT_FALSE(onScreen("APTEKA")) << "the duty's lines are not shown in the list";
    EXPECT_EQ(window->getBounds(), kWindowBounds);
    // A 24x10 window less a frame one cell thick leaves 22 columns and 8 rows, the figures in
    // kListWidth and kListRows.
    EXPECT_EQ(list->getBounds(), tv::Rect(1, 1, 23, 9)) << "the list fills the interior";
}

TEST_F(RosterWindowTest, RowsUseTheFrameColoursAndTheFocusedRowTheSelectedTextColour) {
    startWith(rosterBytes({{1, 3, 2024}, {15, 3, 2024}, {1, 4, 2024}}));
    run();
    ASSERT_EQ(list->focused, 1) << "20.3.2024: the duty of 15.3. is in force";
    EXPECT_EQ(term.attr(kListX + 1, kListY), kActiveRow);
    EXPECT_EQ(term.attr(kListX + 1, kListY + 1), kFocusedRow);
    EXPECT_EQ(term.attr(kListX + 5, kListY + 7), kActiveRow) << "empty rows too";

    // The second window takes over as the active one. It ends before column 26, so it covers none
    // of the cells checked next.
    app.insertWindow(std::make_unique<tv::Window>(tv::Rect(0, 0, 26, 10), "KALENDARZ", 0));
    run();
    EXPECT_EQ(term.attr(kListX + 1, kListY), kInactiveRow);
    EXPECT_EQ(term.attr(kListX + 1, kListY + 1), kFocusedRow)
        << "the focused duty stays marked in the selected-text colour while another window works";
}

TEST_F(RosterWindowTest, EachFocusMoveCopiesTheDutyAndAnnouncesItOnce) {
    startWith(recordBytes({1, 3, 2024}, "APTEKA NR 1") + recordBytes({2, 3, 2024}, "ZDROWIE") +
              recordBytes({3, 3, 2024}, "POD LWEM"));
    clock.date = {2024, 3, 1};
    receiver->heard.clear();
    // Loading focused the duty of 3.3., the latest one begun by 20.3. Going back to row 0 gives
    // the keys a known start, and the clear that follows drops what this move announced.
    list->focusItemNum(0);
    receiver->heard.clear();

    // From row 0 the focus goes to 1, to 2, stays at 2, then returns to 1, which gives the duties
    // of 2.3., 3.3. and 2.3. again.
    term.pushKeys({tv::kbDown, tv::kbDown, tv::kbDown, tv::kbUp});
    run();
    ASSERT_EQ(receiver->heard.size(), 3u) << "the third Down is at the end: no move, no broadcast";
    EXPECT_EQ(receiver->heard[0].date(), (DutyDate{2, 3, 2024}));
    EXPECT_EQ(receiver->heard[0].Line1.text(), "ZDROWIE");
    EXPECT_EQ(receiver->heard[1].date(), (DutyDate{3, 3, 2024}));
    EXPECT_EQ(receiver->heard[2].date(), (DutyDate{2, 3, 2024}));
    EXPECT_EQ(CurrentDuty.Line1.text(), "ZDROWIE");

    receiver->heard.clear();
    term.click(kListX + 3, kListY + 2);
    run();
    ASSERT_EQ(receiver->heard.size(), 1u) << "a click on a row";
    EXPECT_EQ(receiver->heard[0].Line1.text(), "POD LWEM");

    receiver->heard.clear();
    term.click(49, 2);  // the scroll bar's up arrow in the right frame
    run();
    ASSERT_EQ(receiver->heard.size(), 1u) << "the scroll bar moves the focus the same way";
    EXPECT_EQ(list->focused, 1);
    EXPECT_EQ(CurrentDuty.Line1.text(), "ZDROWIE");
}

TEST_F(RosterWindowTest, TheCopyInCurrentDutyHasItsLinesCutToForty) {
    // A length byte of 45 from a damaged or foreign file, with bytes after the field's 40 characters.
    const std::string fortyFive(40, 'X');
    // The duty has begun by the clock's date, so loading focuses it, and that focus makes the copy
    // examined here.
    startWith(recordBytes({1, 3, 2024}, fortyFive, 45, 'Y'));
    ASSERT_EQ(receiver->heard.size(), 1u);
    EXPECT_EQ(CurrentDuty.Line1.lengthByte(), 40);
    EXPECT_EQ(CurrentDuty.Line1.text(), fortyFive);
    EXPECT_EQ(list->Duties.at(0)->Line1.lengthByte(), 45) << "the roster keeps the record as read";
}

struct InForceCase {
    const char* what;
    sys::Date today;
    int focusedRow;  // -1: nothing focused
    int hour = 12;   // the clock's, and the hour the duty changes at
    shared::ChangeHour change = shared::kDefaultChangeHour;
};

// Duties on 1.3., 15.3. and 1.4.2024.
const InForceCase kInForceCases[] = {
    {"between two duties", {2024, 3, 20}, 1},
    {"on a duty's own date", {2024, 3, 15}, 1},
    {"the day before a duty", {2024, 3, 14}, 0},
    {"only the first has begun", {2024, 3, 1}, 0},
    {"after the last", {2025, 1, 1}, 2},
    {"before the first", {2024, 2, 29}, -1},
    // Before the change hour the previous day's duty is still in force.
    {"at 3:00 on a duty's date", {2024, 3, 15}, 0, 3},
    {"at 8:00 on it", {2024, 3, 15}, 1, 8},
    {"at 7:00 on the first duty's date", {2024, 3, 1}, -1, 7},
    {"at 19:00 with the change at 20:00", {2024, 4, 1}, 1, 19, {20, 0}},
    {"at 20:00 with the change at 20:00", {2024, 4, 1}, 2, 20, {20, 0}},
};

TEST_F(RosterWindowTest, LoadingAtStartUpFocusesTheDutyInForce) {
    for (const auto& c : kInForceCases) {
        testing_support::resetProgramState();
        list->Duties.clear();
        list->setRange(0);
        list->focusItemNum(0);
        receiver->heard.clear();
        CurrentDuty.Line1.setText("EDYTOR");
        clock.date = c.today;
        clock.hour = c.hour;
        shared::ChangeHourInForce = c.change;
        startWith(rosterBytes({{1, 3, 2024}, {15, 3, 2024}, {1, 4, 2024}}));
        ASSERT_EQ(list->range, 3) << c.what;
        EXPECT_FALSE(list->Modified) << c.what;
        if (c.focusedRow < 0) {
            EXPECT_TRUE(receiver->heard.empty()) << c.what;
            EXPECT_EQ(CurrentDuty.Line1.text(), "EDYTOR") << c.what << ": CurrentDuty keeps its content";
            continue;
        }
        EXPECT_EQ(list->focused, c.focusedRow) << c.what;
        ASSERT_EQ(receiver->heard.size(), 1u) << c.what;
        EXPECT_EQ(CurrentDuty.date(), list->Duties.at(static_cast<std::size_t>(c.focusedRow))->date())
            << c.what;
        run();
        EXPECT_EQ(term.attr(kListX + 1, kListY + c.focusedRow), kFocusedRow) << c.what;
    }
}

// A file of zero length is a valid roster with no duties, unlike a missing file, which is reported
// as an error.
TEST_F(RosterWindowTest, AnEmptyDefaultFileGivesAnEmptyRosterWithoutAMessage) {
    startWith("");
    run();
    EXPECT_EQ(list->range, 0);
    EXPECT_TRUE(receiver->heard.empty());
    EXPECT_FALSE(onScreen("Błąd"));
}

struct DefaultFaultCase {
    const char* what;
    void (*make)(testing_support::TempDir&);
    const char* box;
};

const DefaultFaultCase kDefaultFaultCases[] = {
    {"missing", [](testing_support::TempDir&) {}, "Nie mogę odczytać pliku z dyżurami"},
    {"a directory in its place",
     [](testing_support::TempDir& d) { std::filesystem::create_directory(d.path() + "/dyzury.dyz"); },
     "Nie mogę odczytać pliku z dyżurami"},
    {"unreadable after opening",
     [](testing_support::TempDir& d) {
         // The file itself is well formed, so the injected read error is the sole cause of the
         // message.
         d.write("dyzury.dyz", rosterBytes({{1, 3, 2024}}));
         sys::fileFaults().readErrno = EIO;
     },
     "Błąd odczytu pliku dyzury.dyz"},
};

TEST_F(RosterWindowTest, ADefaultFileThatCannotBeReadIsReportedAndTheProgramGoesOn) {
    for (const auto& c : kDefaultFaultCases) {
        // Lets the screen be redrawn, so the texts searched for below come from this case's box
        // and not from the last one's.
        run();
        // Becomes the current directory for this case, so no dyzury.dyz from another case can be
        // found.
        testing_support::TempDir fresh;
        c.make(fresh);
        broadcast(cmLoadDefaultRoster);
        sys::fileFaults() = {};
        // The box has already been cancelled for want of input, but what it drew is still on the
        // screen because run() has not been called since.
        EXPECT_TRUE(onScreen(c.box)) << c.what;
        EXPECT_TRUE(onScreen("Błąd")) << c.what << ": an error box";
        EXPECT_EQ(list->range, 0) << c.what;
        EXPECT_TRUE(receiver->heard.empty()) << c.what;
        EXPECT_FALSE(list->Modified) << c.what;
    }
}

TEST_F(RosterWindowTest, ADamagedDefaultFileGivesItsCompleteRecordsAndSaysTheTailWasDamaged) {
    // The 100 extra bytes are too few for a whole record, so they count as a damaged tail after
    // two complete ones.
    startWith(rosterBytes({{1, 3, 2024}, {15, 3, 2024}}) + std::string(100, '\x01'));
    EXPECT_TRUE(onScreen("Koniec pliku dyzury.dyz jest")) << "the box names the file";
    EXPECT_TRUE(onScreen("uszkodzony"));
    EXPECT_EQ(dates(), (std::vector<DutyDate>{{1, 3, 2024}, {15, 3, 2024}}));
    EXPECT_EQ(list->focused, 1) << "the duty in force is focused all the same";
    EXPECT_FALSE(list->Modified);
}

}  // namespace
