#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "program_screen.h"

namespace shell_test {
namespace {

using roster_screen::rosterBytes;

// The first start in a folder: without a settings file the setup dialog runs, and a missing list and roster
// are what such a folder holds. Once a settings file exists, missing files are reported as ever.
class NewFolderTest : public ProgramScreen {
  protected:
    NewFolderTest() { std::filesystem::remove("apteka.ini"); }
};

TEST_F(NewFolderTest, AFirstStartGreetsInsteadOfReportingMissingFiles) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool greeted;
        bool listError;
        bool rosterError;
    } cases[] = {
        {"an empty folder", [] {}, true, false, false},
        {"settings present, nothing else", [this] { dir.write("apteka.ini", kSettings); }, false, true, true},
        {"no settings, the list a directory", [] { std::filesystem::create_directories("lista.apt/x"); },
         true, true, false},
        {"no settings, the roster a directory", [] { std::filesystem::create_directories("dyzury.dyz/x"); },
         true, false, true},
        {"no settings, list and roster present",
         [this] {
             dir.write("lista.apt", "A\r\n");
             dir.write("dyzury.dyz", rosterBytes({{1, 3, 2024}}));
         },
         true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove_all(e.path());
        c.arrange();
        if (!dir.exists("apteka.ini")) term.pushKey(tv::kbEnter);  // the setup dialog
        startProgram();
        run();
        EXPECT_EQ(wasSeen("Witamy!"), c.greeted) << seen;
        if (c.greeted) {
            EXPECT_TRUE(wasSeen("Apteki dodaje się klawiszem Alt-N")) << seen;
            EXPECT_TRUE(wasSeen("Listę dyżurów zapisuje się klawiszem F2.")) << seen;
        }
        EXPECT_EQ(wasSeen("Nie mogę odczytać listy aptek !"), c.listError);
        EXPECT_EQ(wasSeen("Nie mogę odczytać pliku z dyżurami"), c.rosterError);
        EXPECT_EQ(wasSeen("Błąd"), c.listError || c.rosterError);
    }
}

TEST_F(NewFolderTest, TheGreetingComesOnceAfterTheSetupDialogAndTheWindows) {
    term.pushKey(tv::kbEnter);  // the setup dialog
    startProgram();
    ASSERT_TRUE(wasSeen("Witamy!"));
    // Seen over the four windows, with nothing else open.
    EXPECT_TRUE(wasSeen("KALENDARZ"));
    EXPECT_TRUE(wasSeen("APTEKI"));
    seen.clear();
    term.pushKey(tv::kbEnter);  // OK
    run();
    EXPECT_FALSE(wasSeen("Witamy!")) << "closed with OK, not shown again";
    term.pushKey(tv::kbAltX);
    EXPECT_EQ(run(), tv::cmQuit);
    startOver();
    startProgram();  // the next start in the same folder
    EXPECT_FALSE(wasSeen("Witamy!"));
    EXPECT_TRUE(wasSeen("Nie mogę odczytać listy aptek !")) << "from now on a missing list is reported";
}

}  // namespace
}  // namespace shell_test
