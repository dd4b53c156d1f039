#include <gtest/gtest.h>

#include <filesystem>

#include "roster_screen.h"
#include "tv/core/keys.h"

namespace {

using namespace roster_screen;

class RosterExitTest : public RosterScreen {
  protected:
    // A roster read from a file, then changed and not saved.
    void modifyRoster() {
        startWith(rosterBytes({{1, 3, 2024}}));
        // The save dialog then lists only "..": no file to confirm unless a name is typed.
        std::filesystem::remove(dir.path() + "/dyzury.dyz");
        // A later date than the loaded one is inserted without a question, so no key is needed
        // here.
        store({15, 3, 2024}, "NOWA");
        ASSERT_TRUE(list->Modified);
        run();
    }
};

TEST_F(RosterExitTest, WithoutUnsavedChangesTheProgramEndsWithoutAQuestion) {
    startWith(rosterBytes({{1, 3, 2024}}));
    EXPECT_EQ(broadcastInLoop(cmExit), tv::cmQuit);
    EXPECT_EQ(idleWaits, 0) << "nothing asked";
    EXPECT_TRUE(DutyApp.QuitConfirmed);
}

TEST_F(RosterExitTest, AnEmptyRosterEndsTheProgramWithoutAQuestionEvenWhenMarked) {
    // The mark is set by hand on a list without duties: with nothing to write, it alone must not
    // raise the question.
    list->Modified = true;
    EXPECT_EQ(broadcastInLoop(cmExit), tv::cmQuit);
    EXPECT_EQ(idleWaits, 0);
}

TEST_F(RosterExitTest, UnsavedChangesAskWhetherToSave) {
    modifyRoster();
    broadcast(cmExit);  // the script runs out with the question open
    EXPECT_TRUE(onScreen("Czy zapisać listę"));
    EXPECT_TRUE(onScreen("Potwierdzenie")) << "a confirmation box";
    EXPECT_TRUE(onScreen("Tak"));
    EXPECT_TRUE(onScreen("Nie"));
    EXPECT_TRUE(onScreen("Anuluj"));
}

struct ExitCase {
    const char* what;
    // Queues the keys of one answer; it is called before the question opens.
    void (*answer)(tv::HeadlessBackend&);
    bool quits;
    bool written;
};

// The four steps cross two dialogs: the first Enter closes the question, and the rest go to the
// save dialog that follows, which opens on its confirm button.
void yesThenName(tv::HeadlessBackend& t, std::string_view name) {
    t.pushKey(tv::kbEnter);  // "Tak", the default
    t.pushKey(tv::kbTab);    // the save dialog's name line
    t.pushText(name);
    t.pushKey(tv::kbEnter);
}

// From Tak, Tab leads to Nie and Shift-Tab to Anuluj. Nie ends the program without writing, so
// quits and written are separate expectations.
const ExitCase kExitCases[] = {
    {"Yes, and the save dialog writes the roster",
     [](tv::HeadlessBackend& t) { yesThenName(t, "koniec.dyz"); }, true, true},
    {"Yes, then the save dialog cancelled",
     [](tv::HeadlessBackend& t) {
         t.pushKeys({tv::kbEnter, tv::kbEsc});
     },
     false, false},
    // Only ".." is listed: confirming names no file.
    {"Yes, then the save dialog confirmed without a usable name",
     [](tv::HeadlessBackend& t) {
         t.pushKeys({tv::kbEnter, tv::kbEnter});
     },
     false, false},
    {"No",
     [](tv::HeadlessBackend& t) {
         t.pushKeys({tv::kbTab, tv::kbEnter});
     },
     true, false},
    {"No by its hot letter", [](tv::HeadlessBackend& t) { t.pushText("n"); }, true, false},
    {"Cancel",
     [](tv::HeadlessBackend& t) {
         t.pushKeys({tv::kbShiftTab, tv::kbEnter});
     },
     false, false},
    {"Esc", [](tv::HeadlessBackend& t) { t.pushKey(tv::kbEsc); }, false, false},
};

TEST_F(RosterExitTest, TheProgramEndsOnlyWhenTheAnswerAllowsIt) {
    for (const auto& c : kExitCases) {
        // The first case creates this file; left in place, it would make the later checks for no
        // written file fail.
        std::filesystem::remove(dir.path() + "/koniec.dyz");
        list->Duties.clear();
        list->setRange(0);
        modifyRoster();
        c.answer(term);
        // modifyRoster() has already run the program, so its waits must not be counted.
        idleWaits = 0;
        const std::uint16_t ended = broadcastInLoop(cmExit);
        EXPECT_EQ(ended == tv::cmQuit, c.quits) << c.what;
        // The loop itself does not reset this flag: the first case expects true and the second
        // false, so a refused exit must not leave it set.
        EXPECT_EQ(DutyApp.QuitConfirmed, c.quits) << c.what;
        EXPECT_EQ(dir.exists("koniec.dyz"), c.written) << c.what;
        // Only a written file clears the mark; answering Nie ends the program with the mark still
        // set.
        EXPECT_EQ(list->Modified, !c.written) << c.what;
        EXPECT_EQ(dates(), (std::vector<DutyDate>{{1, 3, 2024}, {15, 3, 2024}}))
            << c.what << ": the roster is intact";
        if (!c.quits) {
            EXPECT_EQ(idleWaits, 1) << c.what << ": back in the program, waiting for the user";
        }
    }
}

TEST_F(RosterExitTest, ASaveThatFailsAfterYesKeepsTheProgramRunning) {
    modifyRoster();
    sys::fileFaults().renameErrno = EIO;
    yesThenName(term, "koniec.dyz");
    const std::uint16_t ended = broadcastInLoop(cmExit);
    sys::fileFaults() = {};
    EXPECT_NE(ended, tv::cmQuit);
    // The box breaks the line after the word "pliku".
    EXPECT_TRUE(onScreen("Nie można zapisać pliku"));
    EXPECT_TRUE(onScreen("koniec.dyz"));
    EXPECT_FALSE(dir.exists("koniec.dyz"));
    EXPECT_TRUE(list->Modified);
}

}  // namespace
