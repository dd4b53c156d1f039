#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "program_screen.h"
#include "sys/result.h"

namespace shell_test {
namespace {

using roster_screen::rosterBytes;

// Faults as the file system gives them. Root writes anywhere, so a read-only directory is the seam's
// error rather than a mode.
struct Fault {
    const char* what;
    int sys::FileFaults::*where;
    int code;
};
const Fault kFaults[] = {
    {"read-only directory", &sys::FileFaults::writeErrno, EROFS},
    {"no write access", &sys::FileFaults::renameErrno, EACCES},
    {"full disk", &sys::FileFaults::writeErrno, ENOSPC},
    {"full disk on flush", &sys::FileFaults::fsyncErrno, ENOSPC},
};

class FileFaultTest : public ProgramScreen {
  protected:
    void restart() {
        startOver();
        boxWords.clear();
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove_all(e.path());
        dir.write("apteka.ini", kSettings);
    }
    void command(std::uint16_t cmd) { program->putEvent(tv::Event::command(tv::evCommand, cmd)); }
    static std::string reason(int code) { return text::cp852ToUtf8(sys::describeErrno(code)); }
};

// What the user does to write a file while it fails, and where the failure is told: in a box at once,
// or after the end when the terminal is back.
struct Writer {
    const char* what;
    const char* file;
    std::function<void()> prepare;  // files on disk before the start
    std::function<void()> act;      // after the start; the fault is already set
    bool reportedAfterTheEnd;
};

TEST_F(FileFaultTest, AFailedWriteIsToldAndNoFileIsDamaged) {
    const Writer writers[] = {
        {"saving the roster", "dyzury.dyz",
         [this] {
             dir.write("dyzury.dyz", rosterBytes({{1, 3, 2024}}));
         },
         [this] {
             storeDuty({15, 3, 2024}, "NOWA");
             term.pushKey(tv::kbTab);
             term.pushText("dyzury.dyz");
             term.pushKey(tv::kbEnter);
             command(cmSaveRoster);
             run();
         },
         false},
        {"the settings at the end", "apteka.ini", [] { std::filesystem::remove("apteka.ini"); },
         [this] {
             term.pushKey(tv::kbAltX);
             run();
         },
         true},
        {"the pharmacy list at the end", "lista.apt", [this] { dir.write("lista.apt", "APTEKA B\r\n"); },
         [this] {
             term.pushKey(tv::kbAltN);
             term.pushText("apteka a");
             term.pushKey(tv::kbEnter);
             term.pushKey(tv::kbAltX);
             run();
         },
         true},
        {"the own-duty text", "wlasne.apt", [this] { dir.write("wlasne.apt", "STARY\r\n\r\n\r\n\r\n"); },
         [this] {
             term.pushText("nowy");
             term.pushKey(tv::kbEnter);
             command(cmSetOwnDuty);
             run();
         },
         false},
    };
    for (const Writer& w : writers) {
        for (const Fault& f : kFaults) {
            SCOPED_TRACE(std::string(w.what) + ", " + f.what);
            restart();
            w.prepare();
            if (!dir.exists("apteka.ini")) term.pushKey(tv::kbEnter);  // the setup dialog
            startProgram();
            const auto before = files();
            sys::fileFaults().*f.where = f.code;
            w.act();
            program.reset();
            sys::fileFaults() = {};

            EXPECT_EQ(files(), before) << "every file as it was, and no temporary file left";
            if (w.reportedAfterTheEnd) {
                ASSERT_EQ(shared::shutdownErrors().size(), 1u);
                const std::string message = text::cp852ToUtf8(shared::shutdownErrors()[0]);
                EXPECT_NE(message.find(w.file), std::string::npos) << message;
                EXPECT_NE(message.find(reason(f.code)), std::string::npos) << message;
            } else {
                EXPECT_TRUE(boxSaid(std::string("Nie można zapisać pliku ") + w.file + ": " + reason(f.code)))
                    << boxWords;
                EXPECT_TRUE(shared::shutdownErrors().empty());
            }
        }
    }
}

// The load dialog lists a roster file; before the user confirms, something puts a directory in its place.
TEST_F(FileFaultTest, ARosterFileReplacedByADirectoryAfterTheListingIsToldAndNothingIsDamaged) {
    struct Case {
        const char* what;
        std::uint16_t command;
        const char* dialogTitle;
        const char* told;
    } cases[] = {
        {"loading", cmOpenRoster, "WCZYTANIE",
         "Nie można otworzyć pliku inny.dyz: to jest katalog, a nie plik"},
        {"saving over it", cmSaveRoster, "ZAPISANIE",
         "Nie można zapisać pliku inny.dyz: to jest katalog, a nie plik"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        dir.write("dyzury.dyz", rosterBytes({{1, 3, 2024}}));
        dir.write("inny.dyz", rosterBytes({{2, 3, 2024}}));
        startProgram();
        storeDuty({15, 3, 2024}, "NIEZAPISANA");
        bool replaced = false;
        term.setIdleHook([&] {
            look();
            if (replaced || !onScreen(c.dialogTitle)) return;
            // inny.dyz is focused and its name taken into the line.
            ASSERT_TRUE(FileEntryUsable);
            std::filesystem::remove("inny.dyz");
            std::filesystem::create_directory("inny.dyz");
            dir.write("inny.dyz/w_srodku", "ZAWARTOSC");
            replaced = true;
            term.pushKey(tv::kbEnter);
        });
        // From the button to the line, to the list (dyzury.dyz), down to inny.dyz.
        term.pushKeys({tv::kbTab, tv::kbTab, tv::kbDown});
        command(c.command);
        run();
        term.setIdleHook([this] { look(); });  // the one above sees this iteration's locals
        EXPECT_TRUE(replaced) << seen;
        EXPECT_TRUE(boxSaid(c.told)) << boxWords;
        EXPECT_EQ(roster().Duties.count(), 2u) << "the roster as it was";
        EXPECT_TRUE(roster().Modified) << "and still marked unsaved";
        program.reset();
        EXPECT_TRUE(std::filesystem::is_directory("inny.dyz"));
        EXPECT_EQ(dir.read("inny.dyz/w_srodku"), "ZAWARTOSC");
        EXPECT_EQ(dir.read("dyzury.dyz"), rosterBytes({{1, 3, 2024}}));
    }
}

}  // namespace
}  // namespace shell_test
