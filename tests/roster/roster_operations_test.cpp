#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "roster_screen.h"
#include "tv/core/keys.h"

namespace {

using namespace roster_screen;

// A dialog answered by typing a file name into its name line and pressing Enter.
void typeFileName(tv::HeadlessBackend& term, std::string_view name) {
    // Call this before the broadcast that opens the dialog; the keys wait in the backend until
    // then. Tab moves the focus on to the name line, so the text does not go to the control
    // focused first.
    term.pushKey(tv::kbTab);
    term.pushText(name);
    term.pushKey(tv::kbEnter);
}

class RosterOperationsTest : public RosterScreen {
  protected:
    void load(std::string_view name) {
        typeFileName(term, name);
        broadcast(cmOpenRoster);
    }
    void save(std::string_view name) {
        typeFileName(term, name);
        broadcast(cmSaveRoster);
    }
    // Empties the list directly, because cmNewRoster would offer the save dialog while Modified is
    // set. The range has to follow the duties, or the list would count rows the collection no
    // longer has.
    void emptyRoster() {
        list->Duties.clear();
        list->setRange(0);
        list->Modified = false;
    }
};

// For a roster that holds duties, modifiedAfter is true if the mark was set before or the file
// added a duty. For an empty one it is false in either case.
struct MergeCase {
    const char* what;
    bool startWithDuties;
    bool startModified;
    std::string file;
    bool modifiedAfter;
};

TEST_F(RosterOperationsTest, OnlyALoadIntoAnEmptyRosterClearsTheUnsavedMark) {
    const MergeCase cases[] = {
        {"empty roster", false, false, rosterBytes({{1, 3, 2024}, {2, 3, 2024}}), false},
        {"empty roster with changes (all duties deleted)", false, true, rosterBytes({{1, 3, 2024}}), false},
        {"saved roster, new duties merged", true, false, rosterBytes({{2, 3, 2024}}), true},
        {"modified roster, new duties merged", true, true, rosterBytes({{2, 3, 2024}}), true},
        {"modified roster, the file adds nothing", true, true, rosterBytes({{1, 3, 2024}}), true},
        {"saved roster, the file adds nothing", true, false, rosterBytes({{1, 3, 2024}}), false},
        {"saved roster, an empty file", true, false, "", false},
    };
    for (const auto& c : cases) {
        emptyRoster();
        if (c.startWithDuties) {
            startWith(recordBytes({1, 3, 2024}, "W ROSTERZE"));
            ASSERT_FALSE(list->Modified) << c.what;
        }
        // Set after startWith, which leaves the mark clear. Merging 2.3.2024 into a saved roster
        // turns it from false to true; 1.3.2024 is already held, so it adds nothing and the mark
        // stays false.
        list->Modified = c.startModified;
        dir.write("inny.dyz", c.file);
        load("inny.dyz");
        EXPECT_EQ(list->Modified, c.modifiedAfter) << c.what;
        if (c.startWithDuties) {
            EXPECT_EQ(line1(0), "W ROSTERZE") << c.what << ": the duty already there stays";
        }
    }
}

TEST_F(RosterOperationsTest, ALoadedFileMergesAndTheDutyInForceIsFocused) {
    startWith(rosterBytes({{1, 3, 2024}, {1, 4, 2024}}));
    dir.write("marzec.dyz", rosterBytes({{15, 3, 2024}, {16, 3, 2024}, {16, 3, 2024}}));
    // Emptied after the set-up, so that only what this load announces is counted.
    receiver->heard.clear();
    load("marzec.dyz");
    // The file's two records for 16.3.2024 give one duty, so there are four rows. Index 2 is the
    // last date that is not after 20.3.2024.
    EXPECT_EQ(dates(), (std::vector<DutyDate>{{1, 3, 2024}, {15, 3, 2024}, {16, 3, 2024}, {1, 4, 2024}}));
    EXPECT_EQ(list->focused, 2) << "20.3.2024: the duty of 16.3. is in force";
    ASSERT_EQ(receiver->heard.size(), 1u);
    run();
    EXPECT_EQ(row(3), shown(" 1. 4.2024"));
}

// make runs just before the load, when the roster is already set up, so a fault it injects cannot
// spoil the preparation. Its lambdas capture nothing, which lets them convert to a plain function
// pointer.
struct LoadFaultCase {
    const char* what;
    void (*make)(testing_support::TempDir&);
    std::string_view name;
    const char* box;  // the box's first words; the file's name follows
};

const LoadFaultCase kLoadFaults[] = {
    {"vanished", [](testing_support::TempDir&) {}, "brak.dyz", "Nie można otworzyć pliku"},
    {"a directory",
     [](testing_support::TempDir& d) { std::filesystem::create_directory(d.path() + "/katalog.dyz"); },
     "katalog.dyz", "Nie można otworzyć pliku"},
    {"a read error after opening",
     [](testing_support::TempDir& d) {
         d.write("zly.dyz", rosterBytes({{9, 9, 2024}}));
         sys::fileFaults().readErrno = EIO;
     },
     "zly.dyz", "Błąd odczytu pliku"},
};

TEST_F(RosterOperationsTest, AChosenFileThatCannotBeReadIsReportedAndTheRosterStaysAsItWas) {
    for (const auto& c : kLoadFaults) {
        emptyRoster();
        startWith(rosterBytes({{1, 3, 2024}}));
        // An unsaved duty beside the loaded one lets the test see a failed load that drops duties
        // or clears the mark.
        store({2, 3, 2024}, "NIEZAPISANY");
        ASSERT_TRUE(list->Modified);
        run();
        c.make(dir);
        load(c.name);
        sys::fileFaults() = {};
        EXPECT_TRUE(onScreen(c.box)) << c.what;
        EXPECT_TRUE(onScreen(c.name)) << c.what << ": the box names the file";
        EXPECT_TRUE(onScreen("Błąd")) << c.what << ": an error box";
        EXPECT_EQ(dates(), (std::vector<DutyDate>{{1, 3, 2024}, {2, 3, 2024}})) << c.what;
        EXPECT_TRUE(list->Modified) << c.what << ": the unsaved changes are still marked";
    }
}

TEST_F(RosterOperationsTest, ADamagedChosenFileGivesItsCompleteRecordsAndABox) {
    // 175 bytes are one short of a record, so two duties are loaded and the rest is reported. On
    // 20.3.2024 the duty of 15.3. is in force, at index 1.
    dir.write("uszk.dyz", rosterBytes({{1, 3, 2024}, {15, 3, 2024}}) + std::string(175, 'Z'));
    load("uszk.dyz");
    EXPECT_TRUE(onScreen("Koniec pliku uszk.dyz jest")) << "the box names the file";
    EXPECT_EQ(dates(), (std::vector<DutyDate>{{1, 3, 2024}, {15, 3, 2024}}));
    EXPECT_FALSE(list->Modified) << "loaded into an empty roster";
    EXPECT_EQ(list->focused, 1);
}

TEST_F(RosterOperationsTest, ARosterSavedAndLoadedBackKeepsEverySignificantByte) {
    // Line fields as another program may have left them: a length byte above 40, stale bytes after the
    // text, Polish letters in code page 852, negative and two-digit years. The stale bytes mean nothing
    // and are saved as zeros; everything else comes back as it was.
    const std::string original =
        recordBytes({-1, 0, 98}, "STARE", 5, '\x7F') + recordBytes({29, 2, 2024}, std::string(40, 'X'), 40) +
        recordBytes({1, 3, 2024}, cp("APTEKA ŻÓŁW"), 45, 'q') + recordBytes({31, 12, 99999}, "", 0, '\xFF');
    // In the third record the length byte 45 is above 40, so the whole field counts: 11 characters
    // of text and 29 of the filler q. In the first and last the length byte ends where the text
    // ends, so their filler turns into zeros.
    const std::string saved = recordBytes({-1, 0, 98}, "STARE", 5) +
                              recordBytes({29, 2, 2024}, std::string(40, 'X'), 40) +
                              recordBytes({1, 3, 2024}, cp("APTEKA ŻÓŁW") + std::string(29, 'q'), 45) +
                              recordBytes({31, 12, 99999}, "", 0);
    dir.write("dyzury.dyz", original);
    broadcast(cmLoadDefaultRoster);
    ASSERT_EQ(list->range, 4);
    save("kopia.dyz");
    EXPECT_EQ(dir.read("kopia.dyz"), saved);

    // Loading and saving the copy must give the same bytes again: the zeros replace stale bytes
    // once, and later rounds change nothing.
    emptyRoster();
    load("kopia.dyz");
    save("kopia2.dyz");
    EXPECT_EQ(dir.read("kopia2.dyz"), saved);
}

TEST_F(RosterOperationsTest, ASaveOverAnExistingFileReplacesItWhole) {
    dir.write("stara.dyz", rosterBytes({{1, 1, 2000}, {2, 1, 2000}, {3, 1, 2000}}));
    store({1, 3, 2024}, "JEDNA");
    save("stara.dyz");
    // The old file had three records, 528 bytes. The size of a single record shows that no old
    // duties are left behind the new one.
    EXPECT_EQ(dir.read("stara.dyz").size(), roster::kRecordSize);
    EXPECT_FALSE(list->Modified);
}

// The roster never goes over the folder's other data files, typed by name or reached through a link: the
// pharmacy list or the settings would be lost for good. The roster stays unsaved, so nothing is lost.
TEST_F(RosterOperationsTest, ASaveOverTheFoldersOtherDataFilesIsRefused) {
    const std::string kept = "APTEKA NR 1\r\n";
    struct Case {
        const char* typed;
        const char* file;  // the file that must stay as it was
    } cases[] = {
        {"lista.apt", "lista.apt"},   {"LISTA.APT", "LISTA.APT"}, {"apteka.ini", "apteka.ini"},
        {"wlasne.apt", "wlasne.apt"}, {"DYZ0A.HLP", "DYZ0A.HLP"}, {".dyzury.lock", ".dyzury.lock"},
        {"kopia.dyz", "lista.apt"},  // a link named as a roster, to the pharmacy list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(e.path());
        dir.write(c.file, kept);
        if (std::string(c.typed) != c.file)
            std::filesystem::create_symlink(c.file, std::filesystem::path(dir.path()) / c.typed);
        emptyRoster();
        store({1, 3, 2024}, "NOWA");
        run();
        DutyApp.QuitConfirmed = true;
        save(c.typed);
        EXPECT_TRUE(onScreen("plik danych")) << term.text(tv::Rect(0, 0, 80, 25));
        EXPECT_EQ(dir.read(c.file), kept);
        EXPECT_TRUE(list->Modified);
        EXPECT_FALSE(DutyApp.QuitConfirmed) << "the program does not end on a save that did not happen";
        term.pushKey(tv::kbEnter);
        run();
    }
}

// inject runs when the roster and the old file are in place, so the fault meets the save and not
// the set-up.
struct SaveFaultCase {
    const char* what;
    void (*inject)();
};

const SaveFaultCase kSaveFaults[] = {
    {"write", [] { sys::fileFaults().writeErrno = ENOSPC; }},
    {"flush to disk", [] { sys::fileFaults().fsyncErrno = EIO; }},
    {"replace", [] { sys::fileFaults().renameErrno = EACCES; }},
};

TEST_F(RosterOperationsTest, AFailedSaveIsReportedLeavesTheOldFileAndKeepsTheMark) {
    const std::string old = rosterBytes({{1, 1, 2000}, {2, 1, 2000}});
    for (const auto& c : kSaveFaults) {
        dir.write("stara.dyz", old);
        emptyRoster();
        store({1, 3, 2024}, "NOWA");
        run();
        c.inject();
        save("stara.dyz");
        sys::fileFaults() = {};
        EXPECT_TRUE(onScreen("Nie można zapisać pliku stara.dyz")) << c.what;
        EXPECT_TRUE(onScreen("Błąd")) << c.what;
        EXPECT_EQ(dir.read("stara.dyz"), old) << c.what << ": the old roster is whole";
        EXPECT_TRUE(list->Modified) << c.what;
        EXPECT_EQ(list->range, 1) << c.what;
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
        EXPECT_EQ(files, 1u) << c.what << ": no temporary file left behind";
    }
}

TEST_F(RosterOperationsTest, SavingAnEmptyRosterIsRefusedWithoutADialog) {
    // Set beforehand, so that the last check can see the refused save take the confirmation back.
    DutyApp.QuitConfirmed = true;
    broadcast(cmSaveRoster);
    EXPECT_TRUE(onScreen("Nie mogę zapisać pustej listy"));
    EXPECT_FALSE(onScreen("ZAPISANIE"));
    EXPECT_FALSE(DutyApp.QuitConfirmed);
}

TEST_F(RosterOperationsTest, ANewRosterWithoutUnsavedChangesIsEmptiedAtOnce) {
    startWith(rosterBytes({{1, 3, 2024}, {15, 3, 2024}}));
    const auto current = CurrentDuty;
    // A dialog would wait for input and be counted here, so the count starts from zero just before
    // the command.
    idleWaits = 0;
    broadcast(cmNewRoster);
    EXPECT_EQ(idleWaits, 0) << "no dialog";
    EXPECT_EQ(list->range, 0);
    EXPECT_TRUE(list->Duties.empty());
    EXPECT_FALSE(list->Modified);
    EXPECT_EQ(CurrentDuty, current) << "CurrentDuty is not changed";
    run();
    EXPECT_EQ(row(0), shown(""));
}

TEST_F(RosterOperationsTest, ANewRosterWithUnsavedChangesOffersTheSaveDialogFirst) {
    // answer queues its keys before cmNewRoster is broadcast. Esc declines the saving, so the
    // duties go and no file appears; Enter asks for it but gives no name, so they stay.
    struct Case {
        const char* what;
        void (*answer)(tv::HeadlessBackend&);
        bool emptied;
        bool written;
    };
    const Case cases[] = {
        {"saved", [](tv::HeadlessBackend& t) { typeFileName(t, "przed.dyz"); }, true, true},
        {"cancelled with Esc", [](tv::HeadlessBackend& t) { t.pushKey(tv::kbEsc); }, true, false},
        // The user asked for the roster to be saved and it was not: it stays.
        {"confirmed with no usable name", [](tv::HeadlessBackend& t) { t.pushKey(tv::kbEnter); }, false,
         false},
    };
    for (const auto& c : cases) {
        // A file left by the case before would satisfy the check for a written file. Removing one
        // that does not exist is no error.
        std::filesystem::remove(dir.path() + "/przed.dyz");
        emptyRoster();
        store({1, 3, 2024}, "A");
        c.answer(term);
        broadcast(cmNewRoster);
        EXPECT_EQ(list->Duties.empty(), c.emptied) << c.what;
        EXPECT_EQ(dir.exists("przed.dyz"), c.written) << c.what;
    }

    // A save that fails keeps the roster too.
    emptyRoster();
    store({1, 3, 2024}, "A");
    // Here the name is usable and the writing fails, so the roster must also survive a save that
    // gets past the dialog.
    sys::fileFaults().writeErrno = ENOSPC;
    typeFileName(term, "przed.dyz");
    broadcast(cmNewRoster);
    sys::fileFaults() = {};
    EXPECT_EQ(list->range, 1);
    EXPECT_TRUE(list->Modified);
}

}  // namespace
