#include "sys/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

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
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::splitTextLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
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

TEST(WriteFileAtomic, RefusesADirectoryInThePlaceOfTheFile) {
    testing_support::TempDir dir;
    std::filesystem::create_directory("f.txt");
    sys::Status s = sys::writeFileAtomic("f.txt", "x");
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().code, EISDIR);
}

TEST(ReadFile, TellsOpeningFromReadingFailures) {
    testing_support::TempDir dir;
    bool opened = true;
    auto missing = sys::readFile("none", &opened);
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(opened);
    EXPECT_EQ(missing.error().code, ENOENT);
    std::filesystem::create_directory("d");
    auto directory = sys::readFile("d", &opened);
    EXPECT_FALSE(directory.ok());
    EXPECT_TRUE(opened);  // a directory opens, reading it fails
    EXPECT_EQ(directory.error().code, EISDIR);
}

}  // namespace
