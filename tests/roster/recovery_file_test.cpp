/*
 * Checks how recovery files are named, written and found again. Names and numbers convert both
 * ways, with 0 for a name that is not one of the program's own. Writing picks the number after the
 * highest one present and must leave existing entries alone, while finding lists plain files by
 * number. The fixture works in a temporary directory reached through relative names and holds two
 * duties in memory; write faults are injected through the shared sys::fileFaults().
 */
#include "roster/recovery_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "roster/roster_file.h"
#include "roster_screen.h"
#include "support/temp_dir.h"
#include "sys/file_faults.h"
#include "sys/result.h"

namespace {

using roster_screen::rosterBytes;

TEST(RecoveryFileName, OnlyTheProgramsOwnNamesCarryANumber) {
    struct Case {
        const char* name;
        int number;
    } cases[] = {
        {"odzysk.dyz", 1},
        {"odzysk-2.dyz", 2},
        {"odzysk-10.dyz", 10},
        {"odzysk-99999999.dyz", 99999999},
        // The first one has no number; numbers are written one way only.
        {"odzysk-1.dyz", 0},
        {"odzysk-0.dyz", 0},
        {"odzysk-02.dyz", 0},
        {"odzysk-.dyz", 0},
        {"odzysk-2a.dyz", 0},
        {"odzysk--2.dyz", 0},
        {"odzysk2.dyz", 0},
        {"odzysk-123456789.dyz", 0},
        {"ODZYSK.DYZ", 0},
        {"odzysk.dyz.bak", 0},
        {"xodzysk.dyz", 0},
        {"dyzury.dyz", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        // The two functions must be inverses for accepted names: 10 gives "odzysk-10.dyz" and
        // back. Eight digits are still accepted, nine give 0.
        EXPECT_EQ(roster::RecoveryFileNumber(c.name), c.number) << c.name;
        if (c.number > 0) {
            EXPECT_EQ(roster::RecoveryFileName(c.number), c.name);
        }
    }
}

class RecoveryFileTest : public testing::Test {
  protected:
    // Faults are process-wide, so they are reset here even when a failed ASSERT leaves a test
    // early.
    ~RecoveryFileTest() override { sys::fileFaults() = {}; }

    // Two duties, read in the wrong order.
    RecoveryFileTest() {
        dir.write("zrodlo.dyz", rosterBytes({{15, 3, 2024}, {1, 3, 2024}}));
        (void)roster::ReadRosterFile("zrodlo.dyz", duties);
        // The duties are in memory by now; removing their source lets each test start from an
        // empty directory.
        std::filesystem::remove("zrodlo.dyz");
    }

    testing_support::TempDir dir;
    roster::DutyCollection duties;
};

TEST_F(RecoveryFileTest, ANewNameIsAboveEveryRecoveryNameAlreadyThere) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> directories;
        std::string written;
    } cases[] = {
        {"none yet", {}, {}, "odzysk.dyz"},
        {"the first one there", {"odzysk.dyz"}, {}, "odzysk-2.dyz"},
        {"two there", {"odzysk.dyz", "odzysk-2.dyz"}, {}, "odzysk-3.dyz"},
        // So the highest number is always the latest.
        {"only a later one left", {"odzysk-5.dyz"}, {}, "odzysk-6.dyz"},
        {"a directory holds the name", {}, {"odzysk.dyz"}, "odzysk-2.dyz"},
        {"names that are not recoveries", {"ODZYSK.DYZ", "odzysk-02.dyz", "dyzury.dyz"}, {}, "odzysk.dyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the directory between cases, as the file written by one case would raise the
        // number expected in the next.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove_all(e.path());
        // Each file holds its own name, so an overwritten or swapped one is noticed below.
        for (const auto& f : c.files) dir.write(f, "EARLIER " + f);
        for (const auto& d : c.directories) std::filesystem::create_directory(d);

        auto written = roster::WriteRecoveryFile(duties);
        ASSERT_TRUE(written) << written.error().reason;
        // The next number follows the highest, not the first gap: with only odzysk-5.dyz there,
        // the result is 6 and not 1. A directory occupies its name just as a file does.
        EXPECT_EQ(*written, c.written);
        EXPECT_EQ(dir.read(c.written), rosterBytes({{1, 3, 2024}, {15, 3, 2024}}))
            << "the roster in date order";
        for (const auto& f : c.files) EXPECT_EQ(dir.read(f), "EARLIER " + f) << f;
        for (const auto& d : c.directories) EXPECT_TRUE(std::filesystem::is_directory(d)) << d;
    }
}

TEST_F(RecoveryFileTest, ADanglingLinkKeepsItsName) {
    // The target does not exist, so a check that follows links would call the name free. The link
    // itself has to count as taken.
    std::filesystem::create_symlink("gone/nowhere.dyz", "odzysk.dyz");
    auto written = roster::WriteRecoveryFile(duties);
    ASSERT_TRUE(written) << written.error().reason;
    EXPECT_EQ(*written, "odzysk-2.dyz");
    EXPECT_TRUE(std::filesystem::is_symlink("odzysk.dyz"));
}

TEST_F(RecoveryFileTest, AFailedWriteLeavesNothingBehind) {
    dir.write("odzysk.dyz", "EARLIER");
    sys::fileFaults().writeErrno = ENOSPC;
    auto written = roster::WriteRecoveryFile(duties);
    // Lifted before the checks, so that they run on normal file operations.
    sys::fileFaults() = {};
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, ENOSPC);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    // The whole directory is compared, which would also reveal a partly written file under some
    // other name.
    EXPECT_EQ(names, std::vector<std::string>{"odzysk.dyz"});
    EXPECT_EQ(dir.read("odzysk.dyz"), "EARLIER");
}

TEST_F(RecoveryFileTest, TheFoundFilesArePlainFilesInTheOrderOfTheirNumbers) {
    // Sorting as text would put odzysk-10.dyz before odzysk-2.dyz, and odzysk.dyz after both.
    // odzysk-1.dyz is left out because the first file carries no number.
    for (const char* f : {"odzysk-10.dyz", "odzysk.dyz", "odzysk-2.dyz", "inny.dyz", "odzysk-1.dyz"})
        dir.write(f, "");
    // A valid recovery name, but on a directory, so it is not to be listed.
    std::filesystem::create_directory("odzysk-3.dyz");
    EXPECT_EQ(roster::FindRecoveryFiles(),
              (std::vector<std::string>{"odzysk.dyz", "odzysk-2.dyz", "odzysk-10.dyz"}));
}

}  // namespace
