#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "program_screen.h"
#include "sys/directory_lock.h"

namespace shell_test {
namespace {

using roster_screen::rosterBytes;

// Only the part that fits on the first row of the box; the wrapped rest is matched row by row.
constexpr const char* kRefusal = "Program jest już uruchomiony w tym";

class SecondCopyTest : public ProgramScreen {};

TEST_F(SecondCopyTest, ASecondCopyTellsTheUserAndTouchesNoDataFile) {
    struct Case {
        const char* what;
        bool settingsFile;
    } cases[] = {
        {"with settings", true},
        // The first copy may be in its setup dialog: no second dialog, no settings written.
        {"without settings", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        std::filesystem::remove("apteka.ini");
        if (c.settingsFile) dir.write("apteka.ini", kSettings);
        dir.write("lista.apt", "APTEKA B\r\nAPTEKA A\r\n");
        dir.write("dyzury.dyz", rosterBytes({{1, 3, 2024}}));
        dir.write("odzysk.dyz", rosterBytes({{2, 3, 2024}}));
        sys::DirectoryLockAttempt first = sys::lockDirectory();
        ASSERT_EQ(first.outcome, sys::LockOutcome::Held);
        const auto before = files();

        term.pushKey(tv::kbEnter);  // the box's OK; a setup dialog would take it instead
        startProgram();
        EXPECT_TRUE(program->anotherCopyRunning());
        EXPECT_TRUE(onScreen(kRefusal)) << term.text(tv::Rect(0, 0, 80, 25));
        EXPECT_TRUE(onScreen("katalogu. Zamknij go przed"));
        EXPECT_TRUE(onScreen("ponownym uruchomieniem."));
        EXPECT_TRUE(onScreen("Błąd"));
        EXPECT_FALSE(wasSeen("Brak parametrów")) << "the settings were not read";
        EXPECT_FALSE(wasSeen("Znaleziono")) << "nor the directory searched";
        EXPECT_EQ(program->windows().roster, nullptr);
        EXPECT_EQ(program->windows().pharmacies, nullptr);
        EXPECT_EQ(term.pending(), 0u);
        program.reset();
        EXPECT_EQ(files(), before);
        EXPECT_TRUE(shared::shutdownErrors().empty());
    }
}

TEST_F(SecondCopyTest, WhenTheFirstCopyHasEndedTheNextOneStartsNormally) {
    startProgram();
    ASSERT_FALSE(program->anotherCopyRunning());
    {
        // A second program while the first runs.
        tv::HeadlessBackend otherTerm;
        // The lock is tried in the constructor, so the flag can be read without running this
        // program.
        app::DutyApplication other(otherTerm, app::openDesktopWindows);
        EXPECT_TRUE(other.anotherCopyRunning());
    }
    program.reset();
    seen.clear();
    startProgram();
    EXPECT_FALSE(program->anotherCopyRunning());
    EXPECT_FALSE(wasSeen(kRefusal)) << seen;
    EXPECT_NE(program->windows().roster, nullptr);
}

TEST_F(SecondCopyTest, TheDirectoryStaysLockedWhileTheWindowsWriteTheirFiles) {
    // Stands for the pharmacy list, which writes its file while it is destroyed.
    struct Watcher : tv::Window {
        // The result leaves through a reference because the window no longer exists when the test
        // looks at it.
        explicit Watcher(sys::LockOutcome& seenThen)
            : tv::Window(tv::Rect(0, 0, 20, 5), "w", tv::wnNoNumber), seen_(seenThen) {}
        ~Watcher() override { seen_ = sys::lockDirectory().outcome; }
        sys::LockOutcome& seen_;
    };
    // Starts as the opposite of the expected Busy, so a destructor that never ran fails the test.
    sys::LockOutcome seenThen = sys::LockOutcome::Held;
    start([&](tv::Application& a) {
        a.insertWindow(std::make_unique<Watcher>(seenThen));
        return app::DesktopWindows{};
    });
    program.reset();
    EXPECT_EQ(seenThen, sys::LockOutcome::Busy);
    EXPECT_EQ(sys::lockDirectory().outcome, sys::LockOutcome::Held) << "and free once the program is gone";
}

// A link or a directory at the lock's name is not used as the lock: the user is told, the link's target
// is left alone, and the work goes on.
TEST_F(SecondCopyTest, ALockNameThatIsNoFileIsToldAndTheProgramRuns) {
    struct Case {
        const char* what;
        void (*make)();
    } cases[] = {
        {"a directory", [] { std::filesystem::create_directory(".dyzury.lock"); }},
        {"a link to a missing file", [] { std::filesystem::create_symlink("nologin", ".dyzury.lock"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        std::filesystem::remove(".dyzury.lock");
        c.make();
        dir.write("dyzury.dyz", rosterBytes({{1, 3, 2024}}));
        startProgram();
        EXPECT_FALSE(program->anotherCopyRunning());
        EXPECT_TRUE(
            boxSaid("Plik blokady .dyzury.lock nie jest zwykłym plikiem. Usuń go; do tego czasu druga kopia "
                    "programu nie zostanie wykryta."))
            << boxWords;
        EXPECT_FALSE(wasSeen(kRefusal)) << seen;
        EXPECT_FALSE(dir.exists("nologin")) << "the link is not followed";
        EXPECT_EQ(roster().Duties.count(), 1u);
        term.pushKey(tv::kbAltX);
        EXPECT_EQ(run(), tv::cmQuit);
    }
}

// dyzury-grafik or dyzury-wyslij holds the folder while it writes or sends: the box names it.
TEST_F(SecondCopyTest, AToolOfThePackageHoldingTheFolderIsNamed) {
    for (const char* tool : {"dyzury-grafik", "dyzury-wyslij"}) {
        SCOPED_TRACE(tool);
        program.reset();
        clean();
        sys::DirectoryLockAttempt first = sys::lockDirectory(".dyzury.lock", tool);
        ASSERT_EQ(first.outcome, sys::LockOutcome::Held);
        term.pushKey(tv::kbEnter);
        startProgram();
        EXPECT_TRUE(program->anotherCopyRunning());
        EXPECT_TRUE(onScreen("W tym katalogu pracuje program")) << term.text(tv::Rect(0, 0, 80, 25));
        EXPECT_TRUE(onScreen(tool)) << term.text(tv::Rect(0, 0, 80, 25));
        EXPECT_FALSE(onScreen(kRefusal));
        program.reset();
    }
}

}  // namespace
}  // namespace shell_test
