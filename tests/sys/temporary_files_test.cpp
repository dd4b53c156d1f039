#include "sys/temporary_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "sys/directory_lock.h"
#include "sys/text_file.h"

namespace {

using Names = std::vector<std::string>;

TEST(TemporaryFileName, MatchesOnlyTheProgramsOwnPattern) {
    struct Case {
        const char* name;
        bool ours;
    } cases[] = {
        {".lista.apt.dyzury-Ab12Cd", true},
        {".dyzury.dyz.dyzury-abcdef", true},
        {".grafik marzec.dyz.dyzury-000000", true},
        {".apteka.ini.dyzury-Q", false},       // too short for mkstemp
        {".apteka.ini.dyzury-Ab12C!", false},  // not mkstemp's letters
        {"lista.apt.dyzury-Ab12Cd", false},    // not hidden
        {".dyzury-Ab12Cd", false},             // no target
        // What earlier versions left beside a data file.
        {".dyzury.dyz.x3Kq9Z", true},
        {".LISTA.APT.a1b2c3", true},
        {".marzec.DYZ.ZZZZZZ", true},
        {".wlasne.apt.0aZ9Qw", true},
        {".apteka.ini.000000", true},
        // The pharmacy's own hidden files.
        {".dyzury.dyz.backup", false},   // a word, not a random name
        {".notatki.txt.A1b2C3", false},  // no data file
        {".lista.apt", false},
        {".dyzury.lock", false},
        {".bashrc", false},
        {".lista.apt.nowa", false},
        {".x.dyz", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sys::isTemporaryFileName(c.name), c.ours) << c.name;
}

// A save killed while it writes leaves its temporary file and the old file as it was; the next holder
// of the folder removes the former and nothing else.
TEST(TemporaryFiles, ASaveKilledHalfwayLeavesOneThatIsRemovedLater) {
    testing_support::TempDir dir;
    dir.write("dyzury.dyz", "old roster");
    dir.write(".dyzury.dyz.backup", "the pharmacy's own");
    dir.write(".notatki", "the pharmacy's own");
    // This link and the directory below carry names that match the pattern, so what spares them
    // has to be their type.
    std::filesystem::create_symlink("elsewhere", ".lista.apt.dyzury-Ab12Cd");
    std::filesystem::create_directory(".wlasne.apt.dyzury-Zz99Zz");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string piece(1 << 20, 'x');
        int given = 0;
        (void)sys::writeFileAtomicInPieces("dyzury.dyz", [&]() -> std::string_view {
            // The third request for a piece kills the child before anything is returned, so two
            // pieces of 1 MiB have been handed over. SIGKILL can't be caught, so no clean-up code
            // gets to run.
            if (++given == 3) ::raise(SIGKILL);
            return piece;
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Shows that the child died by the signal; a finished save would have replaced the old file.
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(dir.read("dyzury.dyz"), "old roster");
    const Names left = sys::findTemporaryFiles();
    ASSERT_EQ(left.size(), 1u) << "links and directories are not the program's files";
    EXPECT_TRUE(left[0].starts_with(".dyzury.dyz.dyzury-")) << left[0];
    // 2u << 20 is 2097152 bytes, the two pieces given before the kill.
    EXPECT_EQ(std::filesystem::file_size(left[0]), 2u << 20);

    // The result is the number of files removed, here the one found above.
    EXPECT_EQ(sys::removeTemporaryFilesUnderLock(), 1u);
    EXPECT_TRUE(sys::findTemporaryFiles().empty());
    EXPECT_EQ(dir.read("dyzury.dyz"), "old roster");
    EXPECT_TRUE(dir.exists(".dyzury.dyz.backup"));
    EXPECT_TRUE(dir.exists(".notatki"));
    EXPECT_TRUE(std::filesystem::is_symlink(".lista.apt.dyzury-Ab12Cd"));
    EXPECT_TRUE(std::filesystem::is_directory(".wlasne.apt.dyzury-Zz99Zz"));
}

TEST(TemporaryFiles, AToolLeavesThemToTheProgramThatHoldsTheFolder) {
    testing_support::TempDir dir;
    std::filesystem::create_directory("dane");
    dir.write("dane/.lista.apt.dyzury-Ab12Cd", "half a list");
    {
        // Stands for the running program: while this lock is held the removal must give up and
        // report 0.
        sys::DirectoryLockAttempt held = sys::lockDirectory("dane/.dyzury.lock");
        ASSERT_EQ(held.outcome, sys::LockOutcome::Held);
        EXPECT_EQ(sys::removeTemporaryFilesUnderLock("dane"), 0u);
        EXPECT_TRUE(dir.exists("dane/.lista.apt.dyzury-Ab12Cd"));
    }
    // The lock ended with the block, so the same file can now go. The trailing slash must lead to
    // the same folder as "dane" did.
    EXPECT_EQ(sys::removeTemporaryFilesUnderLock("dane/"), 1u);
    EXPECT_FALSE(dir.exists("dane/.lista.apt.dyzury-Ab12Cd"));
}

TEST(TemporaryFiles, AFolderWithNoneIsNotTouched) {
    testing_support::TempDir dir;
    EXPECT_EQ(sys::removeTemporaryFilesUnderLock(), 0u);
    // Looking for leftovers has to come before taking the lock, since taking it would create the
    // file.
    EXPECT_FALSE(dir.exists(".dyzury.lock")) << "no lock file is made for nothing";
}

// A name that is taken, or a call interrupted, means another name; any other failure ends the making at
// once, and so do a hundred taken names in a row.
TEST(FreshName, AnotherNameIsTriedOnlyWhileNamesAreTaken) {
    struct Case {
        const char* what;
        std::vector<int> failures;  // the errno of each call in turn; past the end, success
        int calls;                  // how many calls are made
        int code;                   // the result's errno, 0 for success
    } cases[] = {
        {"the first name free", {}, 1, 0},
        {"two names taken", {EEXIST, EEXIST}, 3, 0},
        {"an interrupted call", {EINTR}, 2, 0},
        {"a full disk ends at once", {EEXIST, ENOSPC}, 2, ENOSPC},
        {"a hundred taken names", std::vector<int>(100, EEXIST), 100, EEXIST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int names = 0;
        std::vector<std::string> tried;
        const sys::Status made = sys::makeUnderFreshName([&] { return "name-" + std::to_string(++names); },
                                                         [&](const std::string& name) -> sys::Status {
                                                             tried.push_back(name);
                                                             const std::size_t call = tried.size() - 1;
                                                             if (call < c.failures.size())
                                                                 return sys::errorFromErrno(c.failures[call]);
                                                             return {};
                                                         });
        EXPECT_EQ(static_cast<int>(tried.size()), c.calls);
        EXPECT_EQ(made.ok() ? 0 : made.error().code, c.code);
        // Every call is given a name of its own.
        EXPECT_EQ(tried.empty() ? "" : tried.back(), c.calls ? "name-" + std::to_string(c.calls) : "");
    }
}

}  // namespace
