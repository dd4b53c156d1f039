#include "sys/text_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "sys/file_faults.h"

namespace {

using Lines = std::vector<std::string>;

TEST(SplitTextLines, FollowsTheTextRules) {
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"abc\r\n", {"abc"}},
        {"abc\r\n\r\n", {"abc", ""}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\r\n", {"a\nb"}},
        {"a\r\n\nb", {"a", "\nb"}},
        {"a\r\x1A"
         "b\r\n",
         {"a"}},
        {"ab\x1A"
         "cd",
         {"ab"}},
        {"\x1A", {}},
        {std::string(300, 'x') + "\r\nz", {std::string(255, 'x'), "z"}},
        {std::string(300, 'x') + "\x1A\r\nz", {std::string(255, 'x')}},
        {"a\r\n\r\x1A", {"a", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sys::splitTextLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
        // The cursor gives the same lines as pieces of the bytes themselves.
        Lines walked;
        sys::TextLineCursor cursor(c.bytes);
        for (std::string_view line; cursor.next(line);) {
            EXPECT_TRUE(line.empty() || (line.data() >= c.bytes.data() &&
                                         line.data() + line.size() <= c.bytes.data() + c.bytes.size()))
                << testing::PrintToString(c.bytes);
            walked.emplace_back(line);
        }
        EXPECT_EQ(walked, c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST(WriteFileAtomic, ReplacesTheFileAndLeavesNoTemporary) {
    testing_support::TempDir dir;
    dir.write("f.txt", "old");
    ASSERT_TRUE(sys::writeTextLinesAtomic("f.txt", {"A", "B"}));
    EXPECT_EQ(dir.read("f.txt"), "A\r\nB\r\n");
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(WriteFileAtomic, AFailedWriteLeavesTheOldFileExactly) {
    testing_support::TempDir dir;
    dir.write("f.txt", "old bytes");
    for (int* fault :
         {&sys::fileFaults().writeErrno, &sys::fileFaults().fsyncErrno, &sys::fileFaults().renameErrno}) {
        *fault = ENOSPC;
        sys::Status s = sys::writeFileAtomic("f.txt", "new bytes");
        *fault = 0;
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().code, ENOSPC);
        EXPECT_EQ(dir.read("f.txt"), "old bytes");
    }
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// A writer that runs out of memory halfway (its next piece throws) leaves the old file and no temporary
// file behind, and the exception goes on to the program's own end.
TEST(WriteFileAtomic, APieceThatCannotBeMadeLeavesTheOldFileAndNoTemporary) {
    testing_support::TempDir dir;
    dir.write("f.txt", "old bytes");
    int pieces = 0;
    EXPECT_THROW((void)sys::writeFileAtomicInPieces("f.txt",
                                                    [&]() -> std::string_view {
                                                        if (pieces++ == 2) throw std::bad_alloc();
                                                        return "new bytes ";
                                                    }),
                 std::bad_alloc);
    EXPECT_EQ(dir.read("f.txt"), "old bytes");
    Lines names;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    EXPECT_EQ(names, Lines{"f.txt"});
}

TEST(WriteFileAtomic, RefusesADirectoryInThePlaceOfTheFile) {
    testing_support::TempDir dir;
    std::filesystem::create_directory("f.txt");
    sys::Status s = sys::writeFileAtomic("f.txt", "x");
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().code, EISDIR);
}

TEST(WriteFileAtomic, LeavesADeviceOrAPipeInThePlaceOfTheFileAlone) {
    testing_support::TempDir dir;
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    sys::Status s = sys::writeFileAtomic("pipe", "x");
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().code, EINVAL);
    struct stat st {};
    ASSERT_EQ(::stat("pipe", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A data file shared through a link (a list kept on a common folder) stays shared: a save replaces the
// file at the end of the links atomically, in that file's folder, and leaves the links as they were.
TEST(WriteFileAtomic, ASymlinkedFileIsReplacedThroughItsTargetAndTheLinkStays) {
    testing_support::TempDir dir;
    std::filesystem::create_directories("shared/deeper");
    std::filesystem::create_directory("dane");
    dir.write("shared/deeper/lista.apt", "OLD\r\n");
    std::filesystem::permissions("shared/deeper/lista.apt", std::filesystem::perms(0640));
    // dane/lista.apt -> ../shared/list -> deeper/lista.apt: relative links, each from its own folder.
    std::filesystem::create_symlink("deeper/lista.apt", "shared/list");
    std::filesystem::create_symlink("../shared/list", "dane/lista.apt");
    std::filesystem::create_symlink("missing.apt", "dane/new.apt");

    ASSERT_TRUE(sys::writeTextLinesAtomic("dane/lista.apt", {"NEW"}).ok());
    EXPECT_TRUE(std::filesystem::is_symlink("dane/lista.apt"));
    EXPECT_TRUE(std::filesystem::is_symlink("shared/list"));
    EXPECT_EQ(dir.read("shared/deeper/lista.apt"), "NEW\r\n");
    EXPECT_EQ(std::filesystem::status("shared/deeper/lista.apt").permissions(), std::filesystem::perms(0640));

    // A link to a file not there yet makes that file.
    ASSERT_TRUE(sys::writeFileAtomic("dane/new.apt", "x").ok());
    EXPECT_TRUE(std::filesystem::is_symlink("dane/new.apt"));
    EXPECT_EQ(dir.read("dane/missing.apt"), "x");

    for (const char* folder : {"dane", "shared", "shared/deeper"})
        for (const auto& e : std::filesystem::directory_iterator(folder))
            EXPECT_FALSE(e.path().filename().string().starts_with(".")) << "left behind: " << e.path();
}

// A save never replaces what is no regular file, at the name or at the end of its links: as root, a
// link to a device would otherwise put the device's name on a regular file.
TEST(WriteFileAtomic, RefusesToReplaceAnythingButARegularFile) {
    testing_support::TempDir dir;
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    std::filesystem::create_symlink("fifo", "link-to-fifo");
    std::filesystem::create_symlink("loop-b", "loop-a");
    std::filesystem::create_symlink("loop-a", "loop-b");
    for (const char* name : {"fifo", "link-to-fifo", "loop-a"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(sys::writeFileAtomic(name, "x").ok());
    }
    EXPECT_TRUE(std::filesystem::is_fifo("fifo"));
    EXPECT_TRUE(std::filesystem::is_symlink("link-to-fifo"));
}

// Run as root in a pharmacy's folder, a link planted there must not reach a file of another owner.
TEST(WriteFileAtomic, AsRootALinkIsFollowedOnlyToAFileOfItsOwnOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to own files as another user";
    testing_support::TempDir dir;
    constexpr uid_t kPharmacy = 65534;
    dir.write("system-file", "root's\n");
    std::filesystem::create_directory("system-folder");
    std::filesystem::create_symlink("system-file", "lista.apt");
    std::filesystem::create_symlink("system-folder/new", "wlasne.apt");
    ASSERT_EQ(::lchown("lista.apt", kPharmacy, kPharmacy), 0);
    ASSERT_EQ(::lchown("wlasne.apt", kPharmacy, kPharmacy), 0);
    sys::Status listed = sys::writeFileAtomic("lista.apt", "x");
    ASSERT_FALSE(listed.ok());
    EXPECT_EQ(listed.error().code, EACCES);
    EXPECT_FALSE(sys::writeFileAtomic("wlasne.apt", "x").ok());
    EXPECT_EQ(dir.read("system-file"), "root's\n");
    EXPECT_FALSE(dir.exists("system-folder/new"));

    // The same link to a file the pharmacy owns is followed.
    ASSERT_EQ(::chown("system-file", kPharmacy, kPharmacy), 0);
    EXPECT_TRUE(sys::writeFileAtomic("lista.apt", "x").ok());
    EXPECT_EQ(dir.read("system-file"), "x");
}

// A folder link swapped back and forth (rename with RENAME_EXCHANGE in a loop, by another process) while
// saves go through it: each save resolves its target once and does the rest in the folder it opened, so
// none creates its temporary file in one folder and renames it in the other, and none leaves a file
// behind.
class SaveThroughASwappedLink : public testing::Test {
  protected:
    static constexpr uid_t kPharmacy = 65534;
    static constexpr int kSaves = 400;

    void SetUp() override {
        std::filesystem::create_directories("home");
        std::filesystem::create_directory("mine");
        std::filesystem::create_directory("other");
        dir.write("mine/lista.apt", "MINE\r\n");
        dir.write("other/lista.apt", "OTHER\r\n");
        std::filesystem::permissions("other/lista.apt", std::filesystem::perms(0600));
        std::filesystem::create_symlink("../mine", "home/sw");
        std::filesystem::create_symlink("../other", "home/sw-other");
        std::filesystem::create_symlink("sw/lista.apt", "home/lista.apt");
    }
    static bool asRoot() { return ::geteuid() == 0; }
    // Hands the names to the pharmacy's user (links themselves, not their targets).
    static void giveToPharmacy(std::initializer_list<const char*> names) {
        for (const char* name : names) ASSERT_EQ(::lchown(name, kPharmacy, kPharmacy), 0) << name;
    }

    // Saves kSaves times while a child swaps the two folder links; gives how many saves failed.
    static int saveWhileSwapping() {
        const pid_t swapper = ::fork();
        if (swapper == 0) {
            for (;;) (void)::renameat2(AT_FDCWD, "home/sw", AT_FDCWD, "home/sw-other", RENAME_EXCHANGE);
        }
        int failed = 0;
        for (int i = 0; i < kSaves; ++i)
            if (!sys::writeFileAtomic("home/lista.apt", "SAVE " + std::to_string(i) + "\r\n").ok()) ++failed;
        ::kill(swapper, SIGKILL);
        ::waitpid(swapper, nullptr, 0);
        return failed;
    }
    static std::vector<std::string> names(const char* folder) {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            found.push_back(e.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }
    void expectOnlyTheFilesThemselves() {
        EXPECT_EQ(names("mine"), std::vector<std::string>{"lista.apt"});
        EXPECT_EQ(names("other"), std::vector<std::string>{"lista.apt"});
        EXPECT_EQ(names("home"), (std::vector<std::string>{"lista.apt", "sw", "sw-other"}));
        EXPECT_TRUE(std::filesystem::is_symlink("home/lista.apt"));
    }
    testing_support::TempDir dir;
};

// Both folders are the user's own: every save lands whole in one of them. Run by root, the saves are
// made by a child that became the pharmacy's user.
TEST_F(SaveThroughASwappedLink, EverySaveOfOneUserLandsWholeInOneFolder) {
    int failed = 0;
    if (asRoot()) {
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
        giveToPharmacy({"home", "mine", "other", "mine/lista.apt", "other/lista.apt", "home/sw",
                        "home/sw-other", "home/lista.apt"});
        const pid_t saver = ::fork();
        if (saver == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kPharmacy) != 0 || ::setuid(kPharmacy) != 0)
                ::_exit(255);
            ::_exit(std::min(saveWhileSwapping(), 254));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 255) << "could not become the pharmacy's user";
        failed = WEXITSTATUS(status);
    } else {
        failed = saveWhileSwapping();
    }
    EXPECT_EQ(failed, 0);
    expectOnlyTheFilesThemselves();
    const std::string mine = dir.read("mine/lista.apt"), other = dir.read("other/lista.apt");
    EXPECT_TRUE(mine.starts_with("SAVE ") || other.starts_with("SAVE ")) << mine << other;
}

// Run as root, the other folder is root's and the links are another user's: no save lands there.
TEST_F(SaveThroughASwappedLink, AsRootNoSaveLandsInRootsFolder) {
    if (!asRoot()) GTEST_SKIP() << "needs root to own files as another user";
    std::filesystem::permissions("other", std::filesystem::perms(0700));
    giveToPharmacy({"home", "mine", "mine/lista.apt", "home/sw", "home/sw-other", "home/lista.apt"});
    const int failed = saveWhileSwapping();
    expectOnlyTheFilesThemselves();
    EXPECT_TRUE(dir.read("mine/lista.apt").starts_with("SAVE ")) << dir.read("mine/lista.apt");
    EXPECT_EQ(dir.read("other/lista.apt"), "OTHER\r\n") << "a save landed in root's folder";
    EXPECT_GT(failed, 0) << "the link never pointed into root's folder at a save";
}

// A folder link swapped between targets of different lengths while saves go through it: a link read
// just after it became longer must not be taken cut to the old length. Cut, "../other-folder" reads as
// "../ot", a folder no link names, and the saves would land there.
TEST(SaveThroughALinkSwappedForALongerOne, NoSaveLandsInAFolderACutTargetNames) {
    testing_support::TempDir dir;
    for (const char* folder : {"home", "m", "other-folder", "ot"}) std::filesystem::create_directory(folder);
    std::filesystem::create_symlink("../m", "home/sw");
    std::filesystem::create_symlink("../other-folder", "home/sw-other");
    std::filesystem::create_symlink("sw/lista.apt", "home/lista.apt");
    const pid_t swapper = ::fork();
    if (swapper == 0) {
        for (;;) (void)::renameat2(AT_FDCWD, "home/sw", AT_FDCWD, "home/sw-other", RENAME_EXCHANGE);
    }
    int failed = 0;
    for (int i = 0; i < 400; ++i)
        if (!sys::writeFileAtomic("home/lista.apt", "SAVE\r\n").ok()) ++failed;
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    EXPECT_TRUE(std::filesystem::is_empty("ot")) << "a save landed where a cut link pointed";
    EXPECT_EQ(failed, 0);
}

TEST(ReadFile, TellsOpeningFromReadingFailures) {
    testing_support::TempDir dir;
    dir.write("f", "bytes");
    bool opened = false;
    auto file = sys::readFile("f", &opened);
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(opened);
    EXPECT_EQ(*file, "bytes");

    auto missing = sys::readFile("none", &opened);
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(opened);
    EXPECT_EQ(missing.error().code, ENOENT);

    sys::fileFaults().readErrno = EIO;
    auto broken = sys::readFile("f", &opened);
    sys::fileFaults().readErrno = 0;
    EXPECT_FALSE(broken.ok());
    EXPECT_TRUE(opened) << "opened, then reading failed";
    EXPECT_EQ(broken.error().code, EIO);
}

// Only a regular file is read. A FIFO would block the opening until a writer came (forever, at start-up)
// and a device like /dev/zero never ends; both are files that cannot be opened, found without a read.
// The test's time limit in ctest catches a hang.
TEST(ReadFile, RefusesEverythingButARegularFile) {
    testing_support::TempDir dir;
    dir.write("target", "A\r\n");
    std::filesystem::create_directory("d");
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    std::filesystem::create_symlink("/dev/zero", "zero");
    std::filesystem::create_symlink("fifo", "link-to-fifo");
    std::filesystem::create_symlink("target", "link-to-file");
    struct Case {
        const char* name;
        bool readable;
        int code;
    } cases[] = {
        {"d", false, EISDIR},         {"fifo", false, EINVAL},
        {"zero", false, EINVAL},      {"link-to-fifo", false, EINVAL},
        {"/dev/null", false, EINVAL}, {"link-to-file", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool opened = true;
        auto whole = sys::readFile(c.name, &opened);
        auto lines = sys::readTextLines(c.name);
        int pieces = 0;
        sys::Status inPieces = sys::readFileInPieces(c.name, [&](std::string_view) { ++pieces; });
        EXPECT_EQ(whole.ok(), c.readable);
        EXPECT_EQ(lines.ok(), c.readable);
        EXPECT_EQ(inPieces.ok(), c.readable);
        EXPECT_EQ(opened, c.readable);
        if (c.readable) {
            EXPECT_EQ(*lines, Lines{"A"});
            continue;
        }
        EXPECT_EQ(whole.error().code, c.code);
        EXPECT_EQ(pieces, 0) << "nothing was read";
        EXPECT_FALSE(whole.error().reason.empty());
    }
}

// A text file past any real one's size is refused as one that cannot be opened, before it is read; a
// roster (read in pieces) is limited only by memory.
TEST(ReadFile, CapsTextFilesButNotRecordFiles) {
    testing_support::TempDir dir;
    {
        std::ofstream big("big", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(sys::kMaxTextFileSize));
        big.put('x');
    }
    bool opened = true;
    auto lines = sys::readTextLines("big", &opened);
    ASSERT_FALSE(lines.ok());
    EXPECT_EQ(lines.error().code, EFBIG);
    EXPECT_FALSE(opened);
    opened = true;
    auto whole = sys::readTextFile("big", &opened);
    ASSERT_FALSE(whole.ok());
    EXPECT_EQ(whole.error().code, EFBIG);
    EXPECT_FALSE(opened);

    std::size_t bytes = 0;
    ASSERT_TRUE(sys::readFileInPieces("big", [&](std::string_view piece) { bytes += piece.size(); }).ok());
    EXPECT_EQ(bytes, sys::kMaxTextFileSize + 1);

    std::filesystem::resize_file("big", sys::kMaxTextFileSize);
    EXPECT_TRUE(sys::readTextLines("big").ok()) << "exactly at the limit is still read";
    EXPECT_TRUE(sys::readTextFile("big").ok()) << "exactly at the limit is still read";
}

}  // namespace
