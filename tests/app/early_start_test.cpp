#include "app/early_start.h"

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

class EarlyStartTest : public ProgramScreen {
  protected:
    EarlyStartTest() {
        dir.write("lista.apt", "APTEKA B\r\nAPTEKA A\r\n");
        dir.write("dyzury.dyz", rosterBytes({{1, 3, 2024}, {15, 3, 2024}, {1, 4, 2024}}));
    }
    // Every roster of these small fixtures is read beside the start, unless preloadFrom says otherwise.
    // The early read may be made to end first, as it would while a dialog waits for the user.
    void startEarly(bool readFirst = false, std::size_t preloadFrom = 0) {
        app::EarlyStart early = app::beginStart(preloadFrom);
        preloaded = early.roster != nullptr;
        if (readFirst && early.roster) early.roster->wait();
        program = std::make_unique<app::DutyApplication>(term, app::openDesktopWindows, std::move(early));
    }
    bool preloaded = false;
};

// What another copy holds must not be read; nothing of the folder is looked into before the lock.
TEST_F(EarlyStartTest, TheLockIsTriedBeforeAnyDataFileIsOpened) {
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
            startEarly();
        else
            startProgram();
        const std::vector<std::string> opened = watch.names();
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.front(), ".dyzury.lock") << testing::PrintToString(opened);
        for (const char* file : {"apteka.ini", "lista.apt", "dyzury.dyz"})
            EXPECT_NE(std::find(opened.begin(), opened.end(), file), opened.end()) << file << " was read";
        EXPECT_EQ(roster().Duties.count(), 3u);
    }
}

TEST_F(EarlyStartTest, AFolderAnotherCopyHoldsIsNeitherReadNorPreloaded) {
    sys::DirectoryLockAttempt first = sys::lockDirectory();
    ASSERT_EQ(first.outcome, sys::LockOutcome::Held);
    OpenWatch watch;
    app::EarlyStart early = app::beginStart();
    EXPECT_EQ(early.lock.outcome, sys::LockOutcome::Busy);
    EXPECT_EQ(early.roster, nullptr);
    term.pushKey(tv::kbEnter);  // the box's OK
    program = std::make_unique<app::DutyApplication>(term, app::openDesktopWindows, std::move(early));
    EXPECT_TRUE(program->anotherCopyRunning());
    EXPECT_TRUE(onScreen("Program jest już uruchomiony w tym"));
    EXPECT_EQ(program->windows().roster, nullptr);
    EXPECT_EQ(watch.names(), std::vector<std::string>{".dyzury.lock"});
}

TEST_F(EarlyStartTest, TheProgramStartsWithTheRosterReadBesideItOrByItself) {
    struct Case {
        const char* what;
        std::size_t preloadFrom;
        bool preloaded;
    } cases[] = {
        {"read beside the start", 0, true},
        // A small roster costs less read at once than a thread would.
        {"too small to gain from it", roster::RosterPreload::kWorthFrom, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        clean();
        const int shownBefore = term.showCount();
        startEarly(false, c.preloadFrom);
        EXPECT_EQ(preloaded, c.preloaded);
        // While a roster is read beside it, the screen is shown before the roster is in.
        EXPECT_EQ(term.showCount() > shownBefore, c.preloaded);
        EXPECT_EQ(roster().Duties.count(), 3u);
        EXPECT_EQ(roster().focused, 1) << "the duty in force on 20.3.2024";
        EXPECT_FALSE(roster().Modified);
        EXPECT_EQ(CurrentDuty.date(), (DutyDate{15, 3, 2024}));
        program->flushScreen();
        EXPECT_TRUE(onScreen("15. 3.2024")) << "the duty in force drawn once the roster is in";
        term.pushKey(tv::kbAltX);
        EXPECT_EQ(run(), tv::cmQuit);
    }
}

// The setup dialog of a first start may wait for minutes; the roster copied in meanwhile is the one the
// program shows, not the folder as the early read found it.
TEST_F(EarlyStartTest, ARosterCopiedInWhileTheSetupDialogWaitsIsTheOneLoaded) {
    struct Case {
        const char* what;
        bool rosterBefore;
    } cases[] = {{"none before", false}, {"another one before", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        clean();
        seen.clear();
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
        startEarly(true);
        term.setIdleHook([this] { look(); });
        ASSERT_TRUE(copied) << "the setup dialog waited";
        EXPECT_TRUE(wasSeen("Port COM")) << seen;
        EXPECT_EQ(roster().Duties.count(), 2u);
        EXPECT_EQ(CurrentDuty.date(), (DutyDate{10, 3, 2024}));
    }
}

}  // namespace
}  // namespace shell_test
