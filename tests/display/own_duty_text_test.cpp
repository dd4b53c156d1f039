/*
 * Checks how the four lines of the own-duty text are read from wlasne.apt and written back, byte
 * by byte. Reading accepts files of odd shape and fills up to four lines; a file that cannot be
 * opened counts as empty, while a read that fails later is an error. Writing produces four lines
 * ending in CR LF, or leaves the old file alone when it fails. The default file name is relative,
 * so the tests that use it create a TempDir first and keep it alive throughout.
 */
#include "display/own_duty_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "pharmacies/upper_case_name.h"
#include "support/temp_dir.h"
#include "sys/file_faults.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;
using display::OwnDutyText;
using display::ReadOwnDutyText;
using display::WriteOwnDutyText;
using testing_support::TempDir;

// Takes the bytes as they stand, so lines with Polish letters must be passed in already encoded in
// CP852.
OwnDutyText text(std::string a, std::string b, std::string c, std::string d) {
    return OwnDutyText{{std::move(a), std::move(b), std::move(c), std::move(d)}};
}

TEST(ReadOwnDutyText, ReadsFourLinesByTheTextRules) {
    const std::string sixty(60, 'S');
    struct Case {
        const char* what;
        // Some literals are split after a hex escape because the escape takes in every hex digit
        // that follows: "\x1AC" would be one escape, not Ctrl-Z and a C.
        std::string bytes;
        OwnDutyText lines;
    } cases[] = {
        {"as written", "APTEKA CENTRALNA\r\n\r\n\r\n\r\n", text("APTEKA CENTRALNA", "", "", "")},
        {"four full lines", "A\r\nB\r\nC\r\nD\r\n", text("A", "B", "C", "D")},
        {"two lines: the rest empty", "A\r\nB\r\n", text("A", "B", "", "")},
        {"empty file", "", text("", "", "", "")},
        {"beyond the fourth line ignored", "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n", text("A", "B", "C", "D")},
        {"60-character line kept whole", sixty + "\r\nX\r\n", text(sixty, "X", "", "")},
        {"line cut at 255", std::string(300, 'L') + "\r\nX\r\n", text(std::string(255, 'L'), "X", "", "")},
        {"Ctrl-Z ends the text",
         "A\r\nB\x1A"
         "C\r\nD\r\n",
         text("A", "B", "", "")},
        {"LF alone is part of a line", "A\nB\r\nC", text("A\nB", "C", "", "")},
        {"CR alone ends a line", "A\rB\r", text("A", "B", "", "")},
        {"Polish capitals kept", "\x9D\xA4KA\r\n", text("\x9D\xA4KA", "", "", "")},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("wlasne.apt", c.bytes);
        auto read = ReadOwnDutyText();
        ASSERT_TRUE(read.ok()) << c.what;
        EXPECT_EQ(read->lines, c.lines.lines) << c.what;
    }
}

TEST(ReadOwnDutyText, AFileThatCannotBeOpenedGivesFourEmptyLines) {
    TempDir dir;
    auto missing = ReadOwnDutyText();
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(*missing, text("", "", "", ""));
    // A directory under the file's name is treated like a missing file and not as a read error.
    std::filesystem::create_directory("wlasne.apt");
    auto directory = ReadOwnDutyText();
    ASSERT_TRUE(directory.ok());
    EXPECT_EQ(*directory, text("", "", "", ""));
}

TEST(ReadOwnDutyText, AReadErrorAfterOpeningIsAnError) {
    // Reading a process's memory from address 0 opens fine and fails with EIO.
    auto read = ReadOwnDutyText("/proc/self/mem");
    // This must differ from the missing file: if four empty lines came back, a later save could
    // replace a text that was never read.
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code, EIO);
    EXPECT_FALSE(read.error().reason.empty());
}

TEST(WriteOwnDutyText, WritesFourLinesWithCrLf) {
    TempDir dir;
    std::string typed = "apteka centralna";
    // Capitals are made here, before the writer gets the text.
    pharmacies::UpperCaseName(typed);
    ASSERT_TRUE(WriteOwnDutyText(text(typed, "", "", "")));
    EXPECT_EQ(dir.read("wlasne.apt"), "APTEKA CENTRALNA\r\n\r\n\r\n\r\n");
    EXPECT_EQ(dir.read("wlasne.apt").size(), 24u);

    ASSERT_TRUE(WriteOwnDutyText(text("", "", "", "")));
    // Empty lines are written too, as bare line ends: 4 times 2 bytes.
    EXPECT_EQ(dir.read("wlasne.apt"), "\r\n\r\n\r\n\r\n");

    const OwnDutyText polish = text(std::string("DYŻUR"_cp), "NR 2", "", std::string("ŁÓDŹ"_cp));
    ASSERT_TRUE(WriteOwnDutyText(polish));
    EXPECT_EQ(dir.read("wlasne.apt"),
              "DY\xBDUR\r\nNR 2\r\n\r\n\x9D\xE0"
              "D\x8D\r\n");
    EXPECT_EQ(*ReadOwnDutyText(), polish);
}

TEST(WriteOwnDutyText, TwoLineFileHasFourLinesAfterSaving) {
    TempDir dir;
    dir.write("wlasne.apt", "A\r\nB\r\n");
    auto read = ReadOwnDutyText();
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(WriteOwnDutyText(*read));
    EXPECT_EQ(dir.read("wlasne.apt"), "A\r\nB\r\n\r\n\r\n");
}

TEST(WriteOwnDutyText, AFailedWriteLeavesTheOldFile) {
    TempDir dir;
    // Two lines and a closing Ctrl-Z are not what the writer produces, so even a rewrite of the
    // same text would be noticed.
    const std::string old = "STARY\r\nTEKST\x1A";
    dir.write("wlasne.apt", old);
    for (int* fault :
         {&sys::fileFaults().writeErrno, &sys::fileFaults().fsyncErrno, &sys::fileFaults().renameErrno}) {
        *fault = ENOSPC;
        // One fault is armed at a time and cleared before the checks, because a failing ASSERT
        // leaves the test at once and would carry the fault into later tests.
        sys::Status s = WriteOwnDutyText(text("NOWY", "", "", ""));
        *fault = 0;
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().code, ENOSPC);
        EXPECT_EQ(dir.read("wlasne.apt"), old);
    }
}

}  // namespace
