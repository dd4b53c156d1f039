#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "program_screen.h"
#include "sys/directory_lock.h"

namespace shell_test {
namespace {

using roster_screen::rosterBytes;

// The names of the entries of the current directory opened or made, in order, as the kernel saw it;
// "." is the directory itself opened (to be listed).
class OpenWatch {
  public:
    OpenWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(fd_, ".", IN_OPEN | IN_CREATE);
    }
    ~OpenWatch() { ::close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    std::vector<std::string> names() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                seen_.push_back(e->len > 0 ? std::string(e->name) : std::string("."));
                p += sizeof(inotify_event) + e->len;
            }
        }
        return seen_;
    }

  private:
    int fd_;
    std::vector<std::string> seen_;
};

class ProgramStartTest : public ProgramScreen {
  protected:
    ProgramStartTest() {
        dir.write("lista.apt", "APTEKA B\r\nAPTEKA A\r\n");
        dir.write("dyzury.dyz", rosterBytes({{1, 3, 2024}, {15, 3, 2024}, {1, 4, 2024}}));
    }
    // As the program starts: the lock tried before the terminal is set up.
    void startAsTheProgram() {
        program = std::make_unique<app::DutyApplication>(term, app::openDesktopWindows, sys::lockDirectory());
    }
};

// What another copy holds must not be read; nothing of the folder is looked into before the lock.
// The default roster is opened once.
TEST_F(ProgramStartTest, TheLockIsTriedBeforeAnyDataFileIsOpened) {
    struct Case {
        const char* what;
        bool early;
    } cases[] = {{"the program's start", true}, {"the application on its own", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        clean();
        OpenWatch watch;
        if (c.early)
            startAsTheProgram();
        else
            startProgram();
        const std::vector<std::string> opened = watch.names();
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.front(), ".dyzury.lock") << testing::PrintToString(opened);
        for (const char* file : {"apteka.ini", "lista.apt", "dyzury.dyz"})
            EXPECT_NE(std::find(opened.begin(), opened.end(), file), opened.end()) << file << " was read";
        EXPECT_EQ(std::count(opened.begin(), opened.end(), "dyzury.dyz"), 1)
            << testing::PrintToString(opened);
        EXPECT_EQ(roster().Duties.count(), 3u);
    }
}

TEST_F(ProgramStartTest, AFolderAnotherCopyHoldsIsNotRead) {
    sys::DirectoryLockAttempt first = sys::lockDirectory();
    ASSERT_EQ(first.outcome, sys::LockOutcome::Held);
    OpenWatch watch;
    sys::DirectoryLockAttempt second = sys::lockDirectory();
    EXPECT_EQ(second.outcome, sys::LockOutcome::Busy);
    term.pushKey(tv::kbEnter);  // the box's OK
    program = std::make_unique<app::DutyApplication>(term, app::openDesktopWindows, std::move(second));
    EXPECT_TRUE(program->anotherCopyRunning());
    EXPECT_TRUE(onScreen("Program jest już uruchomiony w tym"));
    EXPECT_EQ(program->windows().roster, nullptr);
    EXPECT_EQ(watch.names(), std::vector<std::string>{".dyzury.lock"});
}

TEST_F(ProgramStartTest, TheProgramStartsWithTheDutyInForceShown) {
    startAsTheProgram();
    EXPECT_EQ(roster().Duties.count(), 3u);
    EXPECT_EQ(roster().focused, 1) << "the duty in force on 20.3.2024";
    EXPECT_FALSE(roster().Modified);
    EXPECT_EQ(CurrentDuty.date(), (DutyDate{15, 3, 2024}));
    program->flushScreen();
    EXPECT_TRUE(onScreen("15. 3.2024")) << "the duty in force drawn once the roster is in";
    term.pushKey(tv::kbAltX);
    EXPECT_EQ(run(), tv::cmQuit);
}

// The setup dialog of a first start may wait for minutes; the roster copied in meanwhile is the one the
// program shows, not the folder as it was when the program started.
TEST_F(ProgramStartTest, ARosterCopiedInWhileTheSetupDialogWaitsIsTheOneLoaded) {
    struct Case {
        const char* what;
        bool rosterBefore;
    } cases[] = {{"none before", false}, {"another one before", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        std::filesystem::remove("apteka.ini");
        std::filesystem::remove("dyzury.dyz");
        if (c.rosterBefore) dir.write("dyzury.dyz", rosterBytes({{1, 1, 2000}}));
        bool copied = false;
        term.setIdleHook([&] {
            look();
            if (copied) return;
            copied = true;
            dir.write("nowa.dyz", rosterBytes({{1, 3, 2024}, {10, 3, 2024}}));
            std::filesystem::rename("nowa.dyz", "dyzury.dyz");
            term.pushKey(tv::kbEnter);
        });
        startAsTheProgram();
        term.setIdleHook([this] { look(); });
        ASSERT_TRUE(copied) << "the setup dialog waited";
        EXPECT_TRUE(wasSeen("Port COM")) << seen;
        EXPECT_EQ(roster().Duties.count(), 2u);
        EXPECT_EQ(CurrentDuty.date(), (DutyDate{10, 3, 2024}));
    }
}

}  // namespace
}  // namespace shell_test
