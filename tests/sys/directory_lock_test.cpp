#include "sys/directory_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "support/temp_dir.h"

namespace {

class DirectoryLockTest : public testing::Test {
  protected:
    // Built anew for each test and already the current directory when the test body starts, so no
    // lock file carries over.
    testing_support::TempDir dir;
};

TEST_F(DirectoryLockTest, TheFirstCopyHoldsTheDirectoryAndASecondOneIsTurnedAway) {
    sys::DirectoryLockAttempt first = sys::lockDirectory();
    ASSERT_EQ(first.outcome, sys::LockOutcome::Held);
    EXPECT_TRUE(first.lock.held());
    EXPECT_TRUE(std::filesystem::is_regular_file(".dyzury.lock"));

    // A second open of the file is what a second copy of the program has.
    sys::DirectoryLockAttempt second = sys::lockDirectory();
    EXPECT_EQ(second.outcome, sys::LockOutcome::Busy);
    EXPECT_FALSE(second.lock.held());
    ASSERT_TRUE(second.error.has_value());
    // EWOULDBLOCK means that someone else has the lock, which sets this apart from a failure to
    // open the file.
    EXPECT_EQ(second.error->code, EWOULDBLOCK);

    first.lock.release();
    // The attempt is a temporary, so the lock it gains is given up again as soon as this check
    // ends.
    EXPECT_EQ(sys::lockDirectory().outcome, sys::LockOutcome::Held) << "free again once released";
    EXPECT_TRUE(std::filesystem::exists(".dyzury.lock")) << "the file stays for the next copy";
}

TEST_F(DirectoryLockTest, AMovedLockIsStillHeldAndDestroyingItFreesTheDirectory) {
    {
        sys::DirectoryLock kept;
        {
            sys::DirectoryLockAttempt attempt = sys::lockDirectory();
            ASSERT_EQ(attempt.outcome, sys::LockOutcome::Held);
            // The emptied attempt is destroyed at the end of this block. Its destructor must not
            // free the lock that kept now owns, which the Busy outcome below confirms.
            kept = std::move(attempt.lock);
        }
        EXPECT_TRUE(kept.held());
        EXPECT_EQ(sys::lockDirectory().outcome, sys::LockOutcome::Busy);
    }
    EXPECT_EQ(sys::lockDirectory().outcome, sys::LockOutcome::Held);
}

// The file's existence says nothing about whether the directory is taken; what counts is a lock
// held on it by a living process.
TEST_F(DirectoryLockTest, ALockFileLeftByAnEndedCopyIsTakenOver) {
    dir.write(".dyzury.lock", "");
    EXPECT_EQ(sys::lockDirectory().outcome, sys::LockOutcome::Held);
}

// A copy in another process; killed, as a crash would end it, it leaves nothing that keeps the next one out.
TEST_F(DirectoryLockTest, AnotherProcessHoldsItUntilItDies) {
    // The child writes one byte here once it has tried the lock, so the parent's check cannot run
    // too early.
    int ready[2];
    int stay[2];  // the child lives while this pipe is open, so it never outlives the test program
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(stay), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Each side closes the pipe ends it does not use. If the child kept its own copy of stay[1],
    // its read would never see the end of the pipe, even after the parent had gone.
    if (child == 0) {
        ::close(ready[0]);
        ::close(stay[1]);
        // Stays in scope while the child waits below, so the lock is held until the process is
        // killed.
        sys::DirectoryLockAttempt attempt = sys::lockDirectory();
        const char held = attempt.outcome == sys::LockOutcome::Held ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        char none;
        // Returns 0 when the parent's end closes; a read broken off by a signal is started again.
        while (::read(stay[0], &none, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(stay[0]);
    char held = 0;
    // Blocks until the child reports. Should the child die first, the read returns 0, because the
    // parent has closed its own writing end, and the test fails without hanging.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');

    EXPECT_EQ(sys::lockDirectory().outcome, sys::LockOutcome::Busy);

    ::kill(child, SIGKILL);
    int status = 0;
    // kill() merely sends the signal. Waiting for the child makes sure it has ended and its lock
    // is gone before the next attempt.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(stay[1]);
    EXPECT_EQ(sys::lockDirectory().outcome, sys::LockOutcome::Held);
}

// Anything but a regular file at the lock's name is refused, a link never followed: run as root, a
// followed link would create a file wherever it points.
TEST_F(DirectoryLockTest, OnlyARegularFileIsTakenAsTheLock) {
    struct Case {
        const char* what;
        void (*make)();
    } cases[] = {
        {"a directory in its place", [] { std::filesystem::create_directory(".dyzury.lock"); }},
        {"a link into nowhere", [] { std::filesystem::create_symlink("target", ".dyzury.lock"); }},
        {"a link to a file",
         [] {
             std::ofstream("target") << "x";
             std::filesystem::create_symlink("target", ".dyzury.lock");
         }},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo(".dyzury.lock", 0644), 0); }},
        {"a link to a device", [] { std::filesystem::create_symlink("/dev/null", ".dyzury.lock"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(".dyzury.lock");
        std::filesystem::remove("target");
        c.make();
        // read() gives an empty string for a missing file too, so "(none)" keeps a missing target
        // apart from an empty one. For the link into nowhere this shows that no target was
        // created.
        const std::string targetBefore = dir.exists("target") ? dir.read("target") : "(none)";
        sys::DirectoryLockAttempt attempt = sys::lockDirectory();
        EXPECT_EQ(attempt.outcome, sys::LockOutcome::NotAFile);
        EXPECT_FALSE(attempt.lock.held());
        ASSERT_TRUE(attempt.error.has_value());
        EXPECT_EQ(dir.exists("target") ? dir.read("target") : "(none)", targetBefore)
            << "the target is untouched";
    }
}

// The holder's name in the file lets one turned away say who holds the directory; only a plain name counts.
TEST_F(DirectoryLockTest, OneTurnedAwayReadsTheHoldersName) {
    {
        sys::DirectoryLockAttempt holder = sys::lockDirectory(".dyzury.lock", "dyzury-grafik");
        ASSERT_EQ(holder.outcome, sys::LockOutcome::Held);
        EXPECT_EQ(dir.read(".dyzury.lock"), "dyzury-grafik\n");
        sys::DirectoryLockAttempt second = sys::lockDirectory(".dyzury.lock", "dyzury");
        EXPECT_EQ(second.outcome, sys::LockOutcome::Busy);
        EXPECT_EQ(second.holder, "dyzury-grafik");
        EXPECT_EQ(dir.read(".dyzury.lock"), "dyzury-grafik\n") << "only the holder writes";
    }
    {
        sys::DirectoryLockAttempt holder = sys::lockDirectory(".dyzury.lock", "dyzury");
        EXPECT_EQ(dir.read(".dyzury.lock"), "dyzury\n") << "the name before it is gone";
        EXPECT_EQ(sys::lockDirectory().holder, "dyzury");
    }
    {
        sys::DirectoryLockAttempt holder = sys::lockDirectory();
        EXPECT_EQ(dir.read(".dyzury.lock"), std::string(program_invocation_short_name) + "\n")
            << "by default the running program's own name";
    }
    // A lock file of another user, kept by a holder that could not write into it, or anything else found
    // there: nobody is named.
    for (const char* content :
         {"", "\x1b[2Jdyzury\n", "dyzury grafik\n", "abcdefghijklmnopqrstuvwxyz0123456789\n"}) {
        SCOPED_TRACE(content);
        dir.write(".dyzury.lock", content);
        const int fd = ::open(".dyzury.lock", O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        sys::DirectoryLockAttempt second = sys::lockDirectory();
        EXPECT_EQ(second.outcome, sys::LockOutcome::Busy);
        EXPECT_EQ(second.holder, "");
        ::close(fd);
    }
}

TEST_F(DirectoryLockTest, WhereNoLockFileCanBeMadeNothingIsHeld) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may create files in a read-only directory";
    std::filesystem::create_directory("ro");
    // Reading and entering stay allowed, but without the write right a new file in the folder
    // fails with EACCES.
    std::filesystem::permissions("ro",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    sys::DirectoryLockAttempt attempt = sys::lockDirectory("ro/.dyzury.lock");
    // Restored before the checks, since a failing ASSERT leaves the test at once and would leave
    // the folder read-only.
    std::filesystem::permissions("ro", std::filesystem::perms::owner_all);
    EXPECT_EQ(attempt.outcome, sys::LockOutcome::Unavailable);
    EXPECT_FALSE(attempt.lock.held());
    ASSERT_TRUE(attempt.error.has_value());
    EXPECT_EQ(attempt.error->code, EACCES);
}

// The question whether the folder is held changes nothing at the lock's name: no file is made, none is
// written, no link is followed, a FIFO does not hold it up, and no lock outlives the question.
TEST_F(DirectoryLockTest, AskingWhetherTheLockIsBusyWritesNothing) {
    const auto lockFileOfTheProgram = [] { std::ofstream(".dyzury.lock") << "dyzury\n"; };
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool held;  // by lockDirectory, before the question
        bool busy;
    } cases[] = {
        {"no lock file", [] {}, false, false},
        {"a free lock file", lockFileOfTheProgram, false, false},
        {"a held lock file", lockFileOfTheProgram, true, true},
        {"a link", [] { std::filesystem::create_symlink("elsewhere", ".dyzury.lock"); }, false, false},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo(".dyzury.lock", 0644), 0); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(".dyzury.lock");
        c.prepare();
        sys::DirectoryLockAttempt taken;
        if (c.held) {
            taken = sys::lockDirectory(".dyzury.lock", "dyzury");
            ASSERT_EQ(taken.outcome, sys::LockOutcome::Held);
        }
        const auto type = std::filesystem::symlink_status(".dyzury.lock").type();
        EXPECT_EQ(sys::directoryLockBusy(), c.busy);
        EXPECT_EQ(std::filesystem::symlink_status(".dyzury.lock").type(), type);
        EXPECT_FALSE(std::filesystem::exists("elsewhere"));
        if (type == std::filesystem::file_type::regular) {
            std::ifstream in(".dyzury.lock");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                      "dyzury\n");
            taken.lock.release();
            EXPECT_EQ(sys::lockDirectory().outcome, sys::LockOutcome::Held);
        }
    }
}

}  // namespace
