#include "sys/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// Makes the checks independent of the order in which the entries were listed. Equal names would
// fall together into one.
std::map<std::string, sys::DirEntry> byName(const std::vector<sys::DirEntry>& entries) {
    std::map<std::string, sys::DirEntry> m;
    for (const auto& e : entries) m[e.name] = e;
    return m;
}

class ListDirectory : public testing::Test {
  protected:
    // The relative names land in the temporary directory, because the dir member is constructed,
    // and made current, before SetUp() runs.
    void SetUp() override {
        dir.write("plain.dyz", "12345");
        dir.write("locked.dyz", "");
        ::chmod("locked.dyz", 0444);
        dir.write(".hidden.dyz", "");
        ::mkdir("sub", 0755);
        ::mkfifo("pipe.dyz", 0644);
        ASSERT_EQ(::symlink("plain.dyz", "link.dyz"), 0);
        ASSERT_EQ(::symlink("missing.dyz", "dangling.dyz"), 0);
        dir.write("other.txt", "");
    }
    testing_support::TempDir dir;
};

// The attributes are bit sums: 0x20 marks an ordinary file, 0x01 read-only and 0x02 hidden, so
// locked.dyz has 0x21 and .hidden.dyz 0x22. A directory has 0x10, and a FIFO 0x04, the system bit.
// The name ".." starts with a dot but does not count as hidden.
TEST_F(ListDirectory, DescribesEachKindOfEntryWithItsDosAttributes) {
    auto listed = sys::listDirectory(".", "*");
    ASSERT_TRUE(listed.ok());
    auto m = byName(*listed);
    struct Case {
        const char* name;
        std::uint8_t attr;
        bool isDirectory;
    } cases[] = {
        {"plain.dyz", 0x20, false}, {"locked.dyz", 0x21, false}, {".hidden.dyz", 0x22, false},
        {"sub", 0x10, true},        {"..", 0x10, true},          {"pipe.dyz", 0x04, false},
        {"link.dyz", 0x20, false},  {"other.txt", 0x20, false},
    };
    for (const auto& c : cases) {
        // Must come before m[c.name], which would add an empty entry for a missing name and spoil
        // the count at the end.
        ASSERT_TRUE(m.count(c.name)) << c.name;
        EXPECT_EQ(m[c.name].attr, c.attr) << c.name;
        EXPECT_EQ(m[c.name].isDirectory, c.isDirectory) << c.name;
    }
    EXPECT_FALSE(m.count(".")) << "the directory itself is no entry";
    EXPECT_FALSE(m.count("dangling.dyz")) << "a link to nothing cannot be opened";
    EXPECT_EQ(m["plain.dyz"].size, 5u);
    EXPECT_EQ(m["link.dyz"].size, 5u) << "a link is described by what it points to";
    // Eight names are expected, so any extra entry in the listing fails here even if no check
    // names it.
    EXPECT_EQ(m.size(), std::size(cases));
}

TEST_F(ListDirectory, TellsRegularFilesDirectoriesAndNamesInUseByWhatHoldsThem) {
    ASSERT_EQ(::symlink("sub", "sublink"), 0);
    struct Case {
        const char* name;
        bool regular;
        bool directory;
        bool inUse;
    } cases[] = {
        {"plain.dyz", true, false, true}, {"link.dyz", true, false, true},  {"sub", false, true, true},
        {"sublink", false, true, true},   {"pipe.dyz", false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys::isRegularFile(c.name), c.regular) << c.name;
        // Two layers: the Result itself tests true when the lookup worked, and the value inside it
        // is the answer. For plain.dyz the first is true and the second false.
        const sys::Result<bool> directory = sys::isDirectory(c.name);
        ASSERT_TRUE(directory) << c.name;
        EXPECT_EQ(*directory, c.directory) << c.name;
        const sys::Result<bool> taken = sys::nameInUse(c.name);
        ASSERT_TRUE(taken) << c.name;
        EXPECT_EQ(*taken, c.inUse) << c.name;
    }
    // A dangling link holds its name but leads nowhere; a free name holds nothing.
    EXPECT_FALSE(sys::isRegularFile("dangling.dyz"));
    // Tests the Result, not its value: asking whether a missing target is a directory gives an
    // error, not a "no". nameInUse() below differs, giving a valid answer that has to be
    // dereferenced.
    EXPECT_FALSE(sys::isDirectory("dangling.dyz"));
    EXPECT_TRUE(*sys::nameInUse("dangling.dyz"));
    EXPECT_FALSE(sys::isRegularFile("free.dyz"));
    EXPECT_FALSE(sys::isDirectory("free.dyz"));
    EXPECT_FALSE(*sys::nameInUse("free.dyz"));
    // A name below something that is no folder cannot be looked up: an error, not a free name.
    EXPECT_FALSE(sys::nameInUse("plain.dyz/x"));
}

// The pattern applies to directories as well: "sub" and ".." are left out because they lack the
// ending, though "*" lists both.
TEST_F(ListDirectory, KeepsOnlyNamesMatchingThePatternWhateverTheirCase) {
    dir.write("UPPER.DYZ", "");
    auto listed = sys::listDirectory(".", "*.dyz");
    ASSERT_TRUE(listed.ok());
    auto m = byName(*listed);
    EXPECT_TRUE(m.count("UPPER.DYZ"));
    EXPECT_TRUE(m.count("plain.dyz"));
    EXPECT_FALSE(m.count("other.txt"));
    EXPECT_FALSE(m.count("sub"));
    EXPECT_FALSE(m.count(".."));
}

// The system's error code is passed on, so a caller can tell a missing directory (ENOENT) from a
// name that is something else (ENOTDIR).
TEST_F(ListDirectory, AMissingOrUnreadableDirectoryIsAnError) {
    auto missing = sys::listDirectory("no-such-dir", "*");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ENOENT);
    EXPECT_FALSE(missing.error().reason.empty());
    auto notDir = sys::listDirectory("plain.dyz", "*");
    ASSERT_FALSE(notDir.ok());
    EXPECT_EQ(notDir.error().code, ENOTDIR);
}

// The one walk of links that saves and output checks share: every name on the way, the walk's end where
// a link cannot be followed, and no more links than the kernel follows in one path.
class FollowLinks : public testing::Test {
  protected:
    testing_support::TempDir dir;
};

TEST_F(FollowLinks, GivesEveryNameOnTheWayUpToTheKernelsLimit) {
    namespace fs = std::filesystem;
    dir.write("plik.csv", "x");
    fs::create_symlink("plik.csv", "a");
    fs::create_symlink("a", "b");
    fs::create_symlink("nie-ma", "wiszacy");
    fs::create_symlink("l0", "l40");  // a chain of 41 links, l40 -> l0 -> l1 ... -> l39 -> plik.csv
    // Appended rather than "l" + std::to_string(i): GCC 12 at -O3 warns falsely of an overlapping
    // memcpy (-Wrestrict) in that form.
    const auto link = [](int i) {
        std::string name = "l";
        name += std::to_string(i);
        return name;
    };
    for (int i = 0; i < 40; ++i) fs::create_symlink(i == 39 ? "plik.csv" : link(i + 1), link(i));
    struct Case {
        const char* path;
        std::vector<std::string> steps;  // the first and the last, and how many
        std::size_t count;
        int error;
    } cases[] = {
        {"plik.csv", {"plik.csv", "plik.csv"}, 1, 0}, {"b", {"b", "./plik.csv"}, 3, 0},
        {"wiszacy", {"wiszacy", "./nie-ma"}, 2, 0},   {"l1", {"l1", "./plik.csv"}, 40, 0},
        {"l0", {"l0", "./plik.csv"}, 41, 0},          {"l40", {"l40", "./l39"}, 41, ELOOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const sys::LinkChain chain = sys::followLinks(c.path);
        ASSERT_EQ(chain.steps.size(), c.count);
        EXPECT_EQ(chain.steps.front(), c.steps.front());
        EXPECT_EQ(chain.steps.back(), c.steps.back());
        EXPECT_EQ(chain.error ? chain.error->code : 0, c.error);
        EXPECT_EQ(chain.linked(), c.count > 1);
        EXPECT_EQ(chain.firstLinkOwner, chain.linked() ? ::getuid() : 0u);
    }
}

TEST(ListDirectoryRoot, HasNoParentEntry) {
    auto listed = sys::listDirectory("/", "*");
    ASSERT_TRUE(listed.ok());
    EXPECT_FALSE(byName(*listed).count(".."));
}

TEST(MatchesPattern, IgnoresCaseAndHonoursWildcards) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"dyzury.dyz", "*.dyz", true},
        {"DYZURY.DYZ", "*.dyz", true},
        {"dyzury.dyz.bak", "*.dyz", false},
        {"a.dyz", "?.dyz", true},
        {"ab.dyz", "?.dyz", false},
        {"..", "*", true},
        {"x.dyz", "*", true},
        {"xdyz", "*.dyz", false},
        {"a.csv", "*.csv;*.xlsx;*.ods", true},
        {"A.XLSX", "*.csv;*.xlsx;*.ods", true},
        {"a.ods", "*.csv;*.xlsx;*.ods", true},
        {"a.xls", "*.csv;*.xlsx;*.ods", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::matchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(DosTime, PacksLocalDateAndTimeAndClampsEarlyTimes) {
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 13;
    tm.tm_min = 45;
    tm.tm_sec = 31;
    // Lets mktime() work out whether summer time applies, so the local hour stays 13 in any time
    // zone the test runs in.
    tm.tm_isdst = -1;
    long long t = static_cast<long long>(std::mktime(&tm));
    std::uint32_t packed = sys::dosTime(t);
    // From the top bit down: 7 bits of years since 1980, 4 of month, 5 of day, then 5 of hours, 6
    // of minutes and 5 of seconds. Here the year field is 44, and the month is 3 because tm_mon
    // counts from 0.
    EXPECT_EQ(packed >> 25, 2024u - 1980u);
    EXPECT_EQ((packed >> 21) & 0xF, 3u);
    EXPECT_EQ((packed >> 16) & 0x1F, 5u);
    EXPECT_EQ((packed >> 11) & 0x1F, 13u);
    EXPECT_EQ((packed >> 5) & 0x3F, 45u);
    // Seconds are stored in steps of two, so 31 becomes 15 and the odd second is lost.
    EXPECT_EQ(packed & 0x1F, 15u);
    // The date half for the earliest day is year 0, month 1, day 1, which is 32 + 1 = 33.
    EXPECT_EQ(sys::dosTime(0) >> 16, (1u << 5) | 1u) << "before 1980: 1 January 1980";
}

}  // namespace
