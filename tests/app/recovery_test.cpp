#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "program_screen.h"
#include "roster/recovery_file.h"
#include "sys/result.h"

namespace shell_test {
namespace {

using roster_screen::recordBytes;
using roster_screen::rosterBytes;

class RecoveryTest : public ProgramScreen {
  protected:
    // Counts entries of every kind but does not descend, so a leftover temporary file changes the
    // number whatever its name.
    std::size_t filesInDirectory() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++n;
        return n;
    }
};

TEST_F(RecoveryTest, AnUnsavedRosterIsWrittenToTheRecoveryFileAndTheProgramEndsWithoutQuestions) {
    const std::string saved = rosterBytes({{1, 3, 2024}});
    dir.write("dyzury.dyz", saved);
    startProgram();
    storeDuty({15, 3, 2024}, "APTEKA NOWA");
    ASSERT_TRUE(roster().Modified);

    EXPECT_EQ(terminate(), tv::cmQuit);
    EXPECT_FALSE(wasSeen("Czy zapisać")) << seen;
    // 15.3 comes after 1.3, so in date order the new record is last and the expected file is the
    // old bytes with one record appended.
    EXPECT_EQ(dir.read("odzysk.dyz"), saved + recordBytes({15, 3, 2024}, "APTEKA NOWA"))
        << "the whole roster, in date order";
    program.reset();
    EXPECT_EQ(dir.read("dyzury.dyz"), saved) << "the roster file the user chose is not touched";
    EXPECT_TRUE(shared::shutdownErrors().empty());
}

// A view that runs out of memory when it is told to (an export of a big roster, say).
class OutOfMemoryView : public tv::View {
  public:
    static constexpr std::uint16_t kRunOut = 0x7E01;
    OutOfMemoryView() : tv::View(tv::Rect(0, 0, 0, 0)) { eventMask |= tv::evBroadcast; }
    void handleEvent(tv::Event& event) override {
        if (event.what == tv::evBroadcast && event.message.command == kRunOut) throw std::bad_alloc();
    }
};

// Memory running out in the middle of the work ends the program (its main says so in one line), but not
// before the unsaved duties are in the recovery file, as when the program is made to end.
TEST_F(RecoveryTest, RunningOutOfMemoryKeepsTheUnsavedRosterInTheRecoveryFile) {
    const std::string saved = rosterBytes({{1, 3, 2024}});
    dir.write("dyzury.dyz", saved);
    startProgram();
    storeDuty({15, 3, 2024}, "APTEKA NOWA");
    program->deskTop->insert(std::make_unique<OutOfMemoryView>());
    program->putEvent(tv::Event::command(tv::evBroadcast, OutOfMemoryView::kRunOut));
    EXPECT_THROW(run(), std::bad_alloc);
    EXPECT_EQ(dir.read("odzysk.dyz"), saved + recordBytes({15, 3, 2024}, "APTEKA NOWA"));
    program.reset();
    EXPECT_EQ(dir.read("dyzury.dyz"), saved);
}

// Modified alone does not decide: in the second case it is set, but the roster is empty, and still
// no file may appear.
TEST_F(RecoveryTest, NothingIsWrittenWhenNothingWouldBeLost) {
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"the roster as loaded", [] {}},
        {"every duty deleted",
         [this] {
             // The answer is queued first because the question is asked inside the message call,
             // and the assertions after it need the deletion finished.
             term.pushKey(tv::kbEnter);  // "Tak"
             tv::message(program->deskTop, tv::evBroadcast, cmDeleteDuty, nullptr);
             // A failed ASSERT in here leaves only the lambda; the loop body still goes on to end
             // the program.
             ASSERT_TRUE(roster().Modified);
             ASSERT_TRUE(roster().Duties.empty());
         }},
        {"the changes saved",
         [this] {
             storeDuty({15, 3, 2024}, "NOWA");
             term.pushKeys({tv::kbTab});
             term.pushText("nowa.dyz");
             term.pushKey(tv::kbEnter);
             program->putEvent(tv::Event::command(tv::evCommand, cmSaveRoster));
             run();
             ASSERT_FALSE(roster().Modified);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old program has to go before clean(), since its destruction can still add to the
        // shared state being reset.
        program.reset();
        clean();
        std::filesystem::remove("nowa.dyz");
        dir.write("dyzury.dyz", rosterBytes({{1, 3, 2024}}));
        startProgram();
        c.act();
        EXPECT_EQ(terminate(), tv::cmQuit);
        program.reset();
        // This also catches numbered names such as odzysk-2.dyz, which the check for the plain
        // name would miss.
        EXPECT_TRUE(roster::FindRecoveryFiles().empty());
        EXPECT_FALSE(dir.exists("odzysk.dyz"));
    }
}

// A dialog open when the signal comes: the roster is written as it stood, before the dialog is
// cancelled and whatever follows the cancellation has run.
TEST_F(RecoveryTest, TheRosterIsKeptWhateverDialogWasOpen) {
    struct Case {
        const char* what;
        std::uint16_t command;
        const char* dialogText;
    } cases[] = {
        {"the exit question", cmExit, "Czy zapisać listę"},
        {"the save dialog", cmSaveRoster, "ZAPISANIE"},
        // Cancelling this dialog empties the roster.
        {"the save dialog of a new roster", cmNewRoster, "ZAPISANIE"},
        {"the load dialog", cmOpenRoster, "WCZYTANIE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        std::filesystem::remove("odzysk.dyz");
        startProgram();
        storeDuty({15, 3, 2024}, "NIEZAPISANA");
        bool dialogOpen = false;
        term.setIdleHook([&] {
            look();
            if (!dialogOpen && onScreen(c.dialogText)) {
                dialogOpen = true;
                term.pushTerminate();
            }
        });
        program->putEvent(tv::Event::command(tv::evCommand, c.command));
        EXPECT_EQ(run(), tv::cmQuit);
        term.setIdleHook([this] { look(); });  // the one above sees this iteration's locals
        EXPECT_TRUE(dialogOpen) << seen;
        EXPECT_EQ(dir.read("odzysk.dyz"), recordBytes({15, 3, 2024}, "NIEZAPISANA"));
        program.reset();
        EXPECT_FALSE(dir.exists("dyzury.dyz")) << "nothing is saved under the dialog's name";
    }
}

TEST_F(RecoveryTest, AnEarlierRecoveryIsNeverOverwritten) {
    const std::string earlier = rosterBytes({{1, 1, 2023}});
    dir.write("odzysk.dyz", earlier);
    startProgram();
    storeDuty({15, 3, 2024}, "DRUGA SESJA");
    EXPECT_EQ(terminate(), tv::cmQuit);
    program.reset();
    EXPECT_EQ(dir.read("odzysk.dyz"), earlier);
    EXPECT_EQ(dir.read("odzysk-2.dyz"), recordBytes({15, 3, 2024}, "DRUGA SESJA"));
}

TEST_F(RecoveryTest, BeingToldToEndAgainWritesNoSecondFile) {
    startProgram();
    storeDuty({15, 3, 2024}, "RAZ");
    EXPECT_EQ(terminate(), tv::cmQuit);
    // SIGHUP and then SIGTERM: the second one reaches the loop too.
    EXPECT_EQ(terminate(), tv::cmQuit);
    program.reset();
    // A second write would have found odzysk.dyz taken and added odzysk-2.dyz, making two entries
    // here.
    EXPECT_EQ(roster::FindRecoveryFiles(), std::vector<std::string>{"odzysk.dyz"});
}

TEST_F(RecoveryTest, AtTheEndSettingsAndPharmacyListAreWrittenAsAtANormalExit) {
    std::filesystem::remove("apteka.ini");
    dir.write("lista.apt", "APTEKA B\r\n");
    term.pushKey(tv::kbEnter);  // the setup dialog: COM1, mode 2
    startProgram();
    term.pushKey(tv::kbAltN);
    term.pushText("apteka a");
    term.pushKey(tv::kbEnter);
    EXPECT_EQ(terminate(), tv::cmQuit);
    program.reset();
    EXPECT_EQ(dir.read("apteka.ini"), "Port COM=1\r\nTryb=2\r\n");
    // The name was typed in small letters after APTEKA B was already listed; it is expected in
    // capitals and in name order.
    EXPECT_EQ(dir.read("lista.apt"), "APTEKA A\r\nAPTEKA B\r\n");
    EXPECT_TRUE(shared::shutdownErrors().empty());
}

TEST_F(RecoveryTest, ARecoveryThatCannotBeWrittenIsReportedAfterTheEnd) {
    struct Case {
        const char* what;
        // Selects the operation that fails, so one table covers an error while writing and one at
        // the final rename, when the temporary file already exists.
        int sys::FileFaults::*fault;
        int code;
    } cases[] = {
        {"read-only directory", &sys::FileFaults::writeErrno, EROFS},
        {"full disk", &sys::FileFaults::writeErrno, ENOSPC},
        {"no access", &sys::FileFaults::renameErrno, EACCES},
    };
    const std::string saved = rosterBytes({{1, 3, 2024}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        clean();
        dir.write("dyzury.dyz", saved);
        startProgram();
        storeDuty({15, 3, 2024}, "NOWA");
        const std::size_t filesBefore = filesInDirectory();
        // Set after the start, so only the ending meets the fault. It stays on through
        // program.reset(), so the single error expected below also means that the teardown adds
        // none.
        sys::fileFaults().*c.fault = c.code;
        EXPECT_EQ(terminate(), tv::cmQuit);
        program.reset();
        sys::fileFaults() = {};
        EXPECT_EQ(filesInDirectory(), filesBefore) << "no recovery file, no temporary file";
        EXPECT_EQ(dir.read("dyzury.dyz"), saved);
        // An ASSERT, because the next line reads element 0.
        ASSERT_EQ(shared::shutdownErrors().size(), 1u);
        // The messages are CP852 while the literals here are UTF-8, so both sides are converted
        // before they are compared or printed.
        const std::string message = text::cp852ToUtf8(shared::shutdownErrors()[0]);
        EXPECT_NE(message.find("odzysku"), std::string::npos) << message;
        EXPECT_NE(message.find(text::cp852ToUtf8(sys::describeErrno(c.code))), std::string::npos) << message;
    }
}

TEST_F(RecoveryTest, ToldToEndDuringTheStartTheProgramEndsWithoutRunning) {
    struct Case {
        const char* what;
        std::vector<std::string> missing;  // of apteka.ini, lista.apt, dyzury.dyz
        bool recoveryThere;
    } cases[] = {
        {"in the setup dialog", {"apteka.ini"}, false},
        {"in the box about the pharmacy list", {"lista.apt"}, false},
        {"in the box about the roster", {"dyzury.dyz"}, false},
        {"in the recovery notice", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        clean();
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove_all(e.path());
        // Every pass begins with a complete set of files and then takes away what the case names,
        // so only the intended dialog or box comes up.
        dir.write("apteka.ini", kSettings);
        dir.write("lista.apt", "APTEKA A\r\n");
        dir.write("dyzury.dyz", rosterBytes({{1, 3, 2024}}));
        if (c.recoveryThere) dir.write("odzysk.dyz", rosterBytes({{2, 3, 2024}}));
        for (const auto& name : c.missing) std::filesystem::remove(name);
        // The request is queued ahead of Enter, so the first dialog or box of the start receives
        // it. The one key still pending afterwards shows that no later box waited for input.
        term.pushTerminate();
        term.pushKey(tv::kbEnter);  // never read
        startProgram();
        EXPECT_EQ(run(), tv::cmQuit);
        EXPECT_EQ(term.pending(), 1u);
        program.reset();
        EXPECT_EQ(roster::FindRecoveryFiles().size(), c.recoveryThere ? 1u : 0u);
    }
}

// What the next start shows: the windows with the default roster behind an information box.
TEST_F(RecoveryTest, TheNextStartTellsWhichRecoveryFileThereIs) {
    // By text order odzysk-2.dyz would come after odzysk-10.dyz, so expecting 10 as the latest
    // rules out a plain comparison of names.
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> directories;
        std::string shown;  // empty: no box
    } cases[] = {
        {"none", {}, {}, ""},
        {"one",
         {"odzysk.dyz"},
         {},
         "Znaleziono plik odzysk.dyz z niezapisanymi dyżurami z poprzedniej sesji. Można go wczytać: "
         "Odczytaj Listę (F3)."},
        {"several: the latest is named",
         {"odzysk.dyz", "odzysk-2.dyz", "odzysk-10.dyz"},
         {},
         "Znaleziono pliki odzysku z niezapisanymi dyżurami z poprzednich sesji, najnowszy odzysk-10.dyz. "
         "Można je wczytać: Odczytaj Listę (F3)."},
        {"a directory of that name is no recovery", {}, {"odzysk.dyz"}, ""},
        {"other names", {"odzysk.txt", "inny.dyz", "odzysk-0.dyz"}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        clean();
        // The settings file stays, because without it the start would open the setup dialog.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename() != "apteka.ini") std::filesystem::remove_all(e.path());
        dir.write("dyzury.dyz", rosterBytes({{1, 3, 2024}}));
        for (const auto& f : c.files) dir.write(f, rosterBytes({{2, 2, 2022}}));
        for (const auto& d : c.directories) std::filesystem::create_directory(d);
        // Text seen in an earlier pass would otherwise make the checks for no box fail.
        seen.clear();
        startProgram();
        // The larger box is 50x10 in the middle of the desktop; its text rows start 3 cells in.
        const std::string words = wordsIn(18, 9, 44, 5);
        if (c.shown.empty()) {
            EXPECT_FALSE(wasSeen("Znaleziono")) << seen;
            EXPECT_FALSE(wasSeen("Informacja")) << seen;
            continue;
        }
        EXPECT_TRUE(onScreen("Informacja")) << seen;
        // The message wraps inside the box, so its rows are compared as one string. Column 18 is
        // (80 - 50) / 2 + 3, and the width 44 is 50 - 2 * 3.
        EXPECT_EQ(words, c.shown);
        // Behind it the windows are open and the default roster is loaded.
        EXPECT_TRUE(onScreen("LISTA DYZURÓW"));
        // The recovery files hold a duty of 2.2.2022, so this date shows that none of them was
        // loaded in place of the default roster.
        EXPECT_TRUE(onScreen(" 1. 3.2024"));
        EXPECT_EQ(roster().Duties.count(), 1u);
        for (const auto& f : c.files) EXPECT_EQ(dir.read(f), rosterBytes({{2, 2, 2022}})) << f;
    }
}

}  // namespace
}  // namespace shell_test
