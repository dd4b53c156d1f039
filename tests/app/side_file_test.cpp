#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "program_screen.h"

namespace shell_test {
namespace {

// A data file that exists but cannot be read: the program never replaces it; what the user did in the run
// goes to a file beside it, and a box says so before the program ends.
struct Unreadable {
    const char* what;
    bool needsNonRoot;  // made by taking away read access, which root does not lose
    std::function<void(const std::string& name)> make;
};

// The function gets the file name and blocks reading of it. The directory needs the name to be
// free, while the chmod case needs an existing file.
const Unreadable kUnreadable[] = {
    {"a directory in its place", false,
     [](const std::string& name) {
         std::filesystem::create_directory(name);
         // With an entry inside, the directory cannot be replaced by a rename, and the entry shows
         // later that nothing was cleared out.
         std::filesystem::create_directory(name + "/x");
     }},
    {"no read access", true, [](const std::string& name) { ::chmod(name.c_str(), 0200); }},
};

class SideFileTest : public ProgramScreen {
  protected:
    // The program goes first, since its destruction may still write files or add notices. The
    // folder is emptied last, after access is given back, so that remove_all can look into
    // directories.
    void restart() {
        program.reset();
        clean();
        shared::clearEndNotices();
        seen.clear();
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            ::chmod(e.path().c_str(), 0700);
            std::filesystem::remove_all(e.path());
        }
    }
    bool skip(const Unreadable& u) const { return u.needsNonRoot && ::geteuid() == 0; }
    // Just queues the keys; the next run() acts on them. The name is typed in small letters, yet
    // the file is expected to hold APTEKA NOWA.
    void addPharmacyAndQuit() {
        term.pushKey(tv::kbAltN);
        term.pushText("apteka nowa");
        term.pushKey(tv::kbEnter);
        term.pushKey(tv::kbAltX);
    }
};

TEST_F(SideFileTest, AnUnreadablePharmacyListKeepsTheNewListBesideIt) {
    for (const Unreadable& u : kUnreadable) {
        SCOPED_TRACE(u.what);
        if (skip(u)) {
            std::printf("skipped \"%s\": root reads a file without read access\n", u.what);
            continue;
        }
        restart();
        dir.write("apteka.ini", kSettings);
        dir.write("lista.apt", "APTEKA STARA\r\n");
        // The old list stays for the access case, where chmod needs a file to work on. For the
        // directory case it must go, because a directory cannot be created over a file.
        if (std::string(u.what) != "no read access") std::filesystem::remove("lista.apt");
        u.make("lista.apt");
        startProgram();
        EXPECT_TRUE(wasSeen("Nie mogę odczytać listy aptek !")) << "the refusal to read is told at once";
        addPharmacyAndQuit();
        EXPECT_EQ(run(), tv::cmQuit);
        EXPECT_TRUE(wasSeen("Ostrzeżenie")) << seen;
        EXPECT_TRUE(wasSeen("lista.apt.nowa")) << "the box names the side file";
        EXPECT_TRUE(shared::endNotices().empty()) << "told in the box, not again on the terminal";
        program.reset();
        // APTEKA STARA is missing here because the program could not read it; the side file holds
        // what was added in this run.
        EXPECT_EQ(dir.read("lista.apt.nowa"), "APTEKA NOWA\r\n");
        EXPECT_TRUE(shared::shutdownErrors().empty());
        // Tells the two cases apart by what is on disk. In the other branch, read access is
        // restored first so that the test itself can read the old content.
        if (std::filesystem::is_directory("lista.apt")) {
            EXPECT_TRUE(std::filesystem::exists("lista.apt/x")) << "the directory is left as it was";
        } else {
            ::chmod("lista.apt", 0600);
            EXPECT_EQ(dir.read("lista.apt"), "APTEKA STARA\r\n") << "names never seen are not overwritten";
        }
    }
}

// The list is written only when the program ends: a read-only list takes the names of the run as before,
// rather than losing them with the run.
TEST_F(SideFileTest, AReadOnlyPharmacyListStillTakesTheNamesOfTheRun) {
    restart();
    dir.write("apteka.ini", kSettings);
    dir.write("lista.apt", "APTEKA STARA\r\n");
    ::chmod("lista.apt", 0444);
    startProgram();
    addPharmacyAndQuit();
    EXPECT_EQ(run(), tv::cmQuit);
    program.reset();
    EXPECT_TRUE(shared::shutdownErrors().empty());
    EXPECT_EQ(dir.read("lista.apt"), "APTEKA NOWA\r\nAPTEKA STARA\r\n");
}

TEST_F(SideFileTest, AnUnreadableSettingsFileKeepsItsLinesAndThisRunsChoiceGoesBesideIt) {
    // Differs from the dialog's defaults of COM1 and mode 2, so the side file's content shows that
    // the choice came from the dialog and not from this file.
    const std::string settings = "Port COM=2\r\nTryb=4\r\nCOM1=./no-port-1\r\nCOM2=./no-port-2\r\n";
    for (const Unreadable& u : kUnreadable) {
        SCOPED_TRACE(u.what);
        if (skip(u)) {
            std::printf("skipped \"%s\": root reads a file without read access\n", u.what);
            continue;
        }
        restart();
        if (std::string(u.what) == "no read access") dir.write("apteka.ini", settings);
        u.make("apteka.ini");
        // A readable list, so that the settings are the one file that gets a side file here.
        dir.write("lista.apt", "A\r\n");
        term.pushKey(tv::kbEnter);  // the setup dialog, as the file cannot be read
        startProgram();
        EXPECT_TRUE(DutyApp.SettingsChanged) << "the setup dialog ran";
        EXPECT_FALSE(wasSeen("Witamy")) << "a settings file exists: no first start";
        term.pushKey(tv::kbAltX);
        EXPECT_EQ(run(), tv::cmQuit);
        EXPECT_TRUE(wasSeen("apteka.ini.nowy")) << seen;
        program.reset();
        EXPECT_EQ(dir.read("apteka.ini.nowy"), "Port COM=1\r\nTryb=2\r\n");
        EXPECT_TRUE(shared::shutdownErrors().empty());
        if (std::filesystem::is_directory("apteka.ini")) {
            EXPECT_TRUE(std::filesystem::exists("apteka.ini/x"));
        } else {
            ::chmod("apteka.ini", 0600);
            EXPECT_EQ(dir.read("apteka.ini"), settings) << "its COM1= and COM2= lines are kept";
        }
    }
}

TEST_F(SideFileTest, BothSideFilesAreToldInOneBox) {
    // Frees the name for the directory; a missing file is no error for remove, which then returns
    // false.
    std::filesystem::remove("apteka.ini");
    std::filesystem::create_directory("apteka.ini");
    std::filesystem::create_directory("lista.apt");
    term.pushKey(tv::kbEnter);
    startProgram();
    addPharmacyAndQuit();
    // The box waits for OK; the script ends with it open.
    EXPECT_EQ(run(), tv::cmQuit);
    // Both names have to be on this single final screen, which two boxes shown one after the other
    // would not give.
    const std::string last = term.text(tv::Rect(0, 0, 80, 25));
    EXPECT_NE(last.find("apteka.ini.nowy"), std::string::npos) << last;
    EXPECT_NE(last.find("lista.apt.nowa"), std::string::npos) << last;
    program.reset();
    EXPECT_TRUE(dir.exists("apteka.ini.nowy"));
    EXPECT_TRUE(dir.exists("lista.apt.nowa"));
}

TEST_F(SideFileTest, MadeToEndTheProgramKeepsTheNoticeForTheTerminal) {
    dir.write("apteka.ini", kSettings);
    std::filesystem::create_directory("lista.apt");
    startProgram();
    term.pushKey(tv::kbAltN);
    term.pushText("apteka nowa");
    term.pushKey(tv::kbEnter);
    // Ends the program without Alt-X, so the notice must wait in endNotices(), which the normal
    // way out leaves empty.
    EXPECT_EQ(terminate(), tv::cmQuit);
    program.reset();
    EXPECT_EQ(dir.read("lista.apt.nowa"), "APTEKA NOWA\r\n");
    ASSERT_EQ(shared::endNotices().size(), 1u) << "printed once the terminal is restored";
    EXPECT_NE(text::cp852ToUtf8(shared::endNotices()[0]).find("lista.apt.nowa"), std::string::npos);
}

}  // namespace
}  // namespace shell_test
