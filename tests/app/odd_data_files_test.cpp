#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "program_screen.h"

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
            program.reset();
            clean();
            seen.clear();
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

}  // namespace
}  // namespace shell_test
