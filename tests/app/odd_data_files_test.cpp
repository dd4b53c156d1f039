#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "program_screen.h"
#include "sys/directory_lock.h"

namespace shell_test {
namespace {

class OddDataFilesTest : public ProgramScreen {};

// A FIFO at a data file's name used to hold the start-up for good (SIGTERM included), and a link to
// /dev/zero was read until memory ran out. Each is now a file that cannot be read, with the usual
// message, and the program runs. The test's ctest time limit catches a hang.
TEST_F(OddDataFilesTest, AFifoOrADeviceAtADataFileNameIsAFileThatCannotBeRead) {
    struct Case {
        const char* name;
        const char* shown;  // what start-up shows for a file that cannot be read
    } cases[] = {
        {"apteka.ini", "Brak parametrów"},
        {"lista.apt", "Nie mogę odczytać listy aptek !"},
        {"dyzury.dyz", "Nie mogę odczytać pliku z dyżurami"},
    };
    for (const bool fifo : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fifo ? " as a FIFO" : " linked to /dev/zero"));
            startOver();
            for (const char* name : {"apteka.ini", "lista.apt", "dyzury.dyz"}) std::filesystem::remove(name);
            dir.write("apteka.ini", kSettings);
            dir.write("lista.apt", "APTEKA A\r\n");
            dir.write("dyzury.dyz", roster_screen::rosterBytes({{1, 3, 2024}}));
            std::filesystem::remove(c.name);
            if (fifo)
                ASSERT_EQ(::mkfifo(c.name, 0644), 0);
            else
                std::filesystem::create_symlink("/dev/zero", c.name);
            startProgram();
            EXPECT_TRUE(wasSeen(c.shown)) << seen;
            if (program->windows().roster) {
                term.pushKey(tv::kbAltX);
                run();
            }
            program.reset();
        }
    }
}

// A save killed by kill -9 left its hidden temporary file for good, tens of megabytes each time. The
// program removes its own on start, once it holds the folder, and nothing else.
TEST_F(OddDataFilesTest, TemporaryFilesOfSavesCutShortAreRemovedAtStart) {
    dir.write(".dyzury.dyz.dyzury-Ab12Cd", std::string(1 << 20, '\0'));
    dir.write(".lista.apt.x3Kq9Z", "HALF A LI");
    dir.write(".dyzury.dyz.backup", "the pharmacy's own");
    startProgram();
    EXPECT_FALSE(dir.exists(".dyzury.dyz.dyzury-Ab12Cd"));
    EXPECT_FALSE(dir.exists(".lista.apt.x3Kq9Z"));
    EXPECT_TRUE(dir.exists(".dyzury.dyz.backup"));
    term.pushKey(tv::kbAltX);
    run();
}

// A second copy holds nothing, so it removes nothing: the temporary file may be the first copy's save.
TEST_F(OddDataFilesTest, ASecondCopyLeavesTemporaryFilesAlone) {
    sys::DirectoryLockAttempt first = sys::lockDirectory();
    ASSERT_EQ(first.outcome, sys::LockOutcome::Held);
    dir.write(".dyzury.dyz.dyzury-Ab12Cd", "being written");
    startProgram();
    EXPECT_TRUE(program->anotherCopyRunning());
    EXPECT_TRUE(dir.exists(".dyzury.dyz.dyzury-Ab12Cd"));
}

}  // namespace
}  // namespace shell_test
