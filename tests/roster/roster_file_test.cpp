#include "roster/roster_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "record_bytes.h"
#include "support/temp_dir.h"
#include "sys/file_faults.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;
using roster::DutyCollection;
using roster::DutyDate;
using roster::DutyRecord;
using roster::kRecordSize;

using roster_bytes::recordBytes;

// The caller owns the record until insert takes over the pointer. Only the date and Line1 are set;
// the other lines stay as a new DutyRecord leaves them.
std::unique_ptr<DutyRecord> duty(DutyDate date, std::string_view line1) {
    auto r = std::make_unique<DutyRecord>();
    r->setDate(date);
    r->Line1.setText(line1);
    return r;
}

// Texts are copied out in collection order, so one comparison shows which duties are held, whose
// text won for a date, and how they are sorted.
std::vector<std::string> line1s(const DutyCollection& c) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < c.count(); ++i) out.emplace_back(c.at(i)->Line1.text());
    return out;
}

// A default-constructed directory_iterator marks the end, so the distance is the number of
// entries. A subfolder counts as one entry.
std::size_t filesIn(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

class RosterFile : public testing::Test {
  protected:
    // The faults are global, and a failed ASSERT leaves the test at once, past any reset in its
    // body. Clearing them here keeps one failing test from breaking the next.
    void TearDown() override { sys::fileFaults() = {}; }
    testing_support::TempDir dir;
    DutyCollection duties;
};

TEST_F(RosterFile, SavingWritesEachLineWithZerosAfterItsText) {
    // Only a line's first length-byte characters count: the bytes after them are saved as zeros, and a
    // length byte above 40 is kept as it was read, with the 40 characters the field holds.
    const std::string a = recordBytes({1, 3, 2024}, "APTEKA NR 1");
    const std::string staleB = recordBytes({15, 3, 2024}, "DYŻUR WŁASNY"_cp, -1, '\x7F');
    const std::string b = recordBytes({15, 3, 2024}, "DYŻUR WŁASNY"_cp);
    // Length byte 200 is more than the field holds, so all 40 characters count, and the 200 itself
    // must come back in the copy.
    const std::string c = recordBytes({1, 4, 2024}, std::string(40, 'L'), 200);
    // The text is empty but the length byte is 3, so three filler characters become the text and
    // the saved record must equal d. Day -1 and month 0 are kept as they are, and the year 99999
    // sorts the record last.
    const std::string staleD = recordBytes({-1, 0, 99999}, "", 3, 'x');  // three stale characters count
    const std::string d = recordBytes({-1, 0, 99999}, "xxx");
    dir.write("dyzury.dyz", a + staleB + c + staleD);
    auto read = roster::ReadRosterFile("dyzury.dyz", duties);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.recordsRead, 4u);
    EXPECT_EQ(read.recordsInserted, 4u);
    ASSERT_TRUE(roster::WriteRosterFile("kopia.dyz", duties));
    EXPECT_EQ(dir.read("kopia.dyz"), a + b + c + d);

    // Out of order, the same records come back sorted and otherwise unchanged.
    dir.write("zmieszany.dyz", d + b + a + c);
    DutyCollection mixed;
    ASSERT_TRUE(roster::ReadRosterFile("zmieszany.dyz", mixed).ok());
    // Saving under the name just read replaces the shuffled bytes: 1.3.2024 comes first, then
    // 15.3.2024, 1.4.2024 and the year 99999.
    ASSERT_TRUE(roster::WriteRosterFile("zmieszany.dyz", mixed));
    EXPECT_EQ(dir.read("zmieszany.dyz"), a + b + c + d);
}

TEST_F(RosterFile, ASavedRosterLoadsBackTheSame) {
    // Years are taken as they stand: 98 means the year 98, not 1998, so the duty inserted last
    // must be saved first.
    for (DutyDate d : {DutyDate{15, 3, 2024}, DutyDate{1, 3, 2024}, DutyDate{1, 1, 98}})
        ASSERT_TRUE(duties.insert(duty(d, std::to_string(d.Day) + "/" + std::to_string(d.Year))));
    ASSERT_TRUE(roster::WriteRosterFile("dyzury.dyz", duties));
    const std::string saved = dir.read("dyzury.dyz");
    ASSERT_EQ(saved.size(), 3 * kRecordSize);
    EXPECT_EQ(saved.substr(0, kRecordSize), recordBytes({1, 1, 98}, "1/98"));
    EXPECT_EQ(saved.substr(kRecordSize, kRecordSize), recordBytes({1, 3, 2024}, "1/2024"));
    EXPECT_EQ(saved.substr(2 * kRecordSize), recordBytes({15, 3, 2024}, "15/2024"));

    DutyCollection loaded;
    ASSERT_TRUE(roster::ReadRosterFile("dyzury.dyz", loaded).ok());
    ASSERT_EQ(loaded.count(), duties.count());
    for (std::size_t i = 0; i < loaded.count(); ++i) EXPECT_EQ(*loaded.at(i), *duties.at(i)) << i;
}

// Every writer of rosters (the program's save, the recovery file, the command-line tool's dyzury.dyz)
// keeps off the folder's other data files, also when a roster's name is a link to one.
TEST_F(RosterFile, ARosterIsNeverWrittenOverTheOtherDataFiles) {
    dir.write("lista.apt", "APTEKA NR 1\r\n");
    std::filesystem::create_symlink("lista.apt", std::filesystem::path(dir.path()) / "dyzury.dyz");
    ASSERT_TRUE(duties.insert(duty({1, 3, 2024}, "NOWA")));
    for (const char* path : {"lista.apt", "APTEKA.INI", "dyzury.dyz"}) {
        const sys::Status written = roster::WriteRosterFile(path, duties);
        ASSERT_FALSE(written.ok()) << path;
        EXPECT_NE(written.error().reason.find("plik danych"), std::string::npos) << path;
    }
    EXPECT_EQ(dir.read("lista.apt"), "APTEKA NR 1\r\n");
    EXPECT_FALSE(dir.exists("APTEKA.INI"));
    ASSERT_TRUE(roster::WriteRosterFile("kopia.dyz", duties)) << "a roster may be written as a roster";
}

// Nor does any writer replace a roster nobody may write by its mode bits (the program's file dialog
// offers none for saving): the file keeps its bytes and its mode, whoever runs the program.
TEST_F(RosterFile, AReadOnlyRosterIsNotReplaced) {
    dir.write("stara.dyz", "old");
    std::filesystem::permissions(std::filesystem::path(dir.path()) / "stara.dyz",
                                 std::filesystem::perms(0444));
    ASSERT_TRUE(duties.insert(duty({1, 3, 2024}, "NOWA")));
    const sys::Status written = roster::WriteRosterFile("stara.dyz", duties);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(text::cp852ToUtf8(written.error().reason), "plik tylko do odczytu");
    EXPECT_EQ(dir.read("stara.dyz"), "old");
    EXPECT_EQ(std::filesystem::status(std::filesystem::path(dir.path()) / "stara.dyz").permissions(),
              std::filesystem::perms(0444));
}

TEST_F(RosterFile, EmptyRosterSavesAnEmptyFile) {
    ASSERT_TRUE(roster::WriteRosterFile("pusty.dyz", duties));
    // Checked apart from the contents, so that a save that made no file cannot pass for one that
    // made an empty file.
    EXPECT_TRUE(dir.exists("pusty.dyz"));
    EXPECT_EQ(dir.read("pusty.dyz"), "");
}

TEST_F(RosterFile, ShortAndOddLengthsGiveTheCompleteRecordsAndReportTheTail) {
    const std::string one = recordBytes({5, 3, 2024}, "JEDEN");
    // Read in many 64 kB pieces, most of which end inside a record: the tail comes after the last piece.
    std::string big;
    // n runs through 28 days, then 12 months, then the years, so 336 records fill a year and no
    // date repeats: n = 1,000 gives day 21, month 12, year 1902. Distinct dates let
    // recordsInserted equal recordsRead below.
    for (int n = 0; n < 20'000; ++n)
        big += recordBytes({n % 28 + 1, n / 28 % 12 + 1, 1900 + n / 336}, "DUZY");
    // records is the number of whole records in the bytes and tail is what is left over: 177 bytes
    // are one record of 176 and a tail of 1.
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t records;
        std::size_t tail;
    } cases[] = {
        {"empty", "", 0, 0},
        {"1 byte", "\x05", 0, 1},
        {"175 bytes", one.substr(0, 175), 0, 175},
        {"176 bytes", one, 1, 0},
        {"177 bytes", one + "\x01", 1, 1},
        {"two records and a half", one + recordBytes({6, 3, 2024}, "DWA") + one.substr(0, 88), 2, 88},
        {"20,000 records and a half", big + one.substr(0, 88), 20'000, 88},
        {"20,000 records", big, 20'000, 0},
    };
    for (const auto& c : cases) {
        dir.write("r.dyz", c.bytes);
        // New for each case, because a read merges into what the collection holds and duties from
        // the case before would win.
        DutyCollection loaded;
        auto read = roster::ReadRosterFile("r.dyz", loaded);
        EXPECT_TRUE(read.opened) << c.name;
        // A leftover tail is not an error: the file was opened and its whole records are merged.
        // It shows in tailBytes and damagedTail(), and it makes ok() false.
        EXPECT_FALSE(read.error.has_value()) << c.name;
        EXPECT_EQ(read.recordsRead, c.records) << c.name;
        EXPECT_EQ(read.recordsInserted, c.records) << c.name;
        EXPECT_EQ(loaded.count(), c.records) << c.name;
        EXPECT_EQ(read.tailBytes, c.tail) << c.name;
        EXPECT_EQ(read.damagedTail(), c.tail != 0) << c.name;
        EXPECT_EQ(read.ok(), c.tail == 0) << c.name;
    }
}

TEST_F(RosterFile, FirstRecordOfADateWinsWithinTheFile) {
    // Dates repeat both apart (B1 and B2 with A1 between) and side by side (C1 and C2). Sorting by
    // date must keep the order in which equal dates were read, or B2 could take the place of B1.
    dir.write("r.dyz", recordBytes({2, 3, 2024}, "B1") + recordBytes({1, 3, 2024}, "A1") +
                           recordBytes({2, 3, 2024}, "B2") + recordBytes({1, 3, 2024}, "A2") +
                           recordBytes({3, 3, 2024}, "C1") + recordBytes({3, 3, 2024}, "C2"));
    auto read = roster::ReadRosterFile("r.dyz", duties);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.recordsRead, 6u);
    EXPECT_EQ(read.recordsInserted, 3u);
    EXPECT_EQ(line1s(duties), (std::vector<std::string>{"A1", "B1", "C1"}));
}

TEST_F(RosterFile, MergesIntoTheRosterAndDutiesAlreadyThereWin) {
    ASSERT_TRUE(duties.insert(duty({1, 3, 2024}, "W ROSTERZE")));
    ASSERT_TRUE(duties.insert(duty({1, 5, 2024}, "TEZ")));
    // The file's 1.3.2024 meets a duty already held and is dropped without making the read fail.
    // The other two belong before and between the existing duties, so both the front and the
    // middle of the roster are covered.
    dir.write("r.dyz", recordBytes({1, 3, 2024}, "Z PLIKU") + recordBytes({1, 4, 2024}, "NOWY") +
                           recordBytes({1, 1, 2024}, "PIERWSZY"));
    auto read = roster::ReadRosterFile("r.dyz", duties);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.recordsRead, 3u);
    EXPECT_EQ(read.recordsInserted, 2u);
    EXPECT_EQ(line1s(duties), (std::vector<std::string>{"PIERWSZY", "W ROSTERZE", "NOWY", "TEZ"}));
}

// A file big enough to be read by several threads, merged into a roster that holds some of its dates and
// lines already: the result is what inserting its duties one by one gives.
TEST_F(RosterFile, ABigFileMergedIntoARosterIsWhatInsertingOneByOneGives) {
    constexpr int kCount = 30'000;
    auto dateOf = [](int n) { return DutyDate{n % 28 + 1, n / 28 % 12 + 1, 1900 + n / 336}; };
    auto lineOf = [](int n) {
        // Mostly pharmacies that come back, some lines that come once, some the roster has already.
        if (n % 5 == 0) return std::string("JEDYNA ") + std::to_string(n);
        return std::string("APTEKA ") + std::to_string(n % 300);
    };
    std::string file;
    DutyCollection expected;
    for (int n = 0; n < 40; ++n) {
        ASSERT_TRUE(duties.insert(duty(dateOf(n * 700), "W ROSTERZE " + std::to_string(n % 7))));
        ASSERT_TRUE(expected.insert(duty(dateOf(n * 700), "W ROSTERZE " + std::to_string(n % 7))));
    }
    for (int n = 0; n < kCount; ++n) {
        const std::string line = n % 11 == 0 ? "W ROSTERZE " + std::to_string(n % 7) : lineOf(n);
        file += recordBytes(dateOf(n % 23'000), line);  // the last 7,000 repeat dates: the first wins
        (void)expected.insert(duty(dateOf(n % 23'000), line));
    }
    ASSERT_GE(file.size(), 2u * 1024 * 1024) << "read in many pieces, and sorted by the count table";
    dir.write("duzy.dyz", file);
    auto read = roster::ReadRosterFile("duzy.dyz", duties);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.recordsRead, static_cast<std::size_t>(kCount));
    ASSERT_EQ(duties.count(), expected.count());
    for (std::size_t i = 0; i < expected.count(); ++i) ASSERT_EQ(*duties.at(i), *expected.at(i)) << i;
}

TEST_F(RosterFile, AHundredThousandDutiesInRandomOrderWithDuplicates) {
    constexpr int kCount = 100'000;
    std::vector<int> order(kCount);
    std::iota(order.begin(), order.end(), 0);
    // The fixed seed gives the same order on each run, so a failure can be repeated.
    std::mt19937 random(20240320);
    std::shuffle(order.begin(), order.end(), random);
    auto dateOf = [](int n) { return DutyDate{n % 28 + 1, n / 28 % 12 + 1, 1900 + n / 336}; };
    std::string file;
    file.reserve((kCount + 100) * kRecordSize);
    // A false -Wrestrict of GCC 12 at -O3 inside std::string's operator+; only this is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    for (int n : order) file += recordBytes(dateOf(n), "N" + std::to_string(n));
#pragma GCC diagnostic pop
    // The highest number is 99 * 997 = 98,703, below 100,000, so each of these dates already
    // stands earlier in the file. All 100 must be dropped: 100,100 records read, 100,000 inserted.
    for (int n = 0; n < 100; ++n) file += recordBytes(dateOf(n * 997), "DUPLIKAT");
    dir.write("duzy.dyz", file);

    auto read = roster::ReadRosterFile("duzy.dyz", duties);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.recordsRead, static_cast<std::size_t>(kCount + 100));
    EXPECT_EQ(read.recordsInserted, static_cast<std::size_t>(kCount));
    ASSERT_EQ(duties.count(), static_cast<std::size_t>(kCount));
    // Dates rise with n, so after sorting the duty at index n is the one built from n, wherever
    // the shuffle put it.
    for (int n = 0; n < kCount; ++n) {
        ASSERT_EQ(duties.at(static_cast<std::size_t>(n))->date(), dateOf(n)) << n;
        // A false -Wrestrict of GCC 12 at -O3 inside std::string's operator+; only this is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        ASSERT_EQ(duties.at(static_cast<std::size_t>(n))->Line1.text(), "N" + std::to_string(n)) << n;
#pragma GCC diagnostic pop
    }
}

TEST_F(RosterFile, AHundredThousandDutiesSavedAndLoadedAgainAreTheSame) {
    constexpr int kCount = 100'000;
    std::string file;
    file.reserve(kCount * kRecordSize);
    // All four lines in use, some repeated across duties and some of every length, in random order.
    std::mt19937 random(14);
    std::vector<int> order(kCount);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    for (int n : order) {
        DutyRecord r;
        r.setDate({n % 28 + 1, n / 28 % 12 + 1, 1700 + n / 336});
        r.Line1.setText("APTEKA NR " + std::to_string(n % 997));
        // n % 41 runs from 0 to 40, so both an empty line and a full one occur.
        r.Line2.setText(std::string(static_cast<std::size_t>(n % 41), static_cast<char>('A' + n % 26)));
        r.Line3.setText("UL. " + std::to_string(n));
        r.Line4.setText(n % 3 == 0 ? std::string_view() : std::string_view("DYŻUR"_cp));
        // encodeRecord gives the bytes a save has to write, which is why the saved copy can be
        // compared with this file record by record.
        file += std::string(roster::encodeRecord(r).data(), kRecordSize);
    }
    dir.write("duzy.dyz", file);
    ASSERT_TRUE(roster::ReadRosterFile("duzy.dyz", duties).ok());
    ASSERT_EQ(duties.count(), static_cast<std::size_t>(kCount));
    ASSERT_TRUE(roster::WriteRosterFile("kopia.dyz", duties));

    DutyCollection loaded;
    ASSERT_TRUE(roster::ReadRosterFile("kopia.dyz", loaded).ok());
    ASSERT_EQ(loaded.count(), duties.count());
    for (std::size_t i = 0; i < loaded.count(); ++i) ASSERT_EQ(*loaded.at(i), *duties.at(i)) << i;
    // In date order, every record as it was in the shuffled file.
    const std::string saved = dir.read("kopia.dyz");
    ASSERT_EQ(saved.size(), file.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto n = static_cast<std::size_t>(order[i]);
        // The shuffled file holds the record of n at position i; the saved one holds it at
        // position n, because dates rise with n.
        ASSERT_EQ(saved.compare(n * kRecordSize, kRecordSize, file, i * kRecordSize, kRecordSize), 0) << n;
    }
}

TEST_F(RosterFile, AMissingFileOrADirectoryCannotBeOpenedAndChangesNothing) {
    ASSERT_TRUE(duties.insert(duty({1, 3, 2024}, "ZOSTAJE")));
    std::filesystem::create_directory("katalog.dyz");
    struct Case {
        const char* path;
        int code;
    } cases[] = {{"brak.dyz", ENOENT}, {"katalog.dyz", EISDIR}};
    for (const auto& c : cases) {
        auto read = roster::ReadRosterFile(c.path, duties);
        EXPECT_FALSE(read.opened) << c.path;
        ASSERT_TRUE(read.error.has_value()) << c.path;
        EXPECT_EQ(read.error->code, c.code) << c.path;
        EXPECT_FALSE(read.error->reason.empty()) << c.path;
        // Nothing was opened here, so readFailed() is false although error is set. A read that
        // fails after opening sets both.
        EXPECT_FALSE(read.readFailed()) << c.path;
        EXPECT_FALSE(read.ok()) << c.path;
        EXPECT_EQ(line1s(duties), std::vector<std::string>{"ZOSTAJE"}) << c.path;
    }
}

// The default name gets the same directory check as any other, and the reason is Polish text in
// code page 852, compared byte for byte.
TEST_F(RosterFile, ADefaultFileNamedByADirectoryIsNotOpened) {
    std::filesystem::create_directory(std::string(roster::kDefaultRosterFile));
    auto read = roster::ReadRosterFile(std::string(roster::kDefaultRosterFile), duties);
    EXPECT_FALSE(read.opened);
    EXPECT_EQ(read.error->reason, "to jest katalog, a nie plik"_cp);
    EXPECT_TRUE(duties.empty());
}

// The default roster is read under its exact name whenever an entry of that name is there (a directory
// or a dangling link too, which then cannot be opened), and under another spelling only when none is.
TEST_F(RosterFile, TheDefaultRosterIsReadUnderItsOwnNameOrElseAnotherSpelling) {
    struct Case {
        const char* what;
        std::vector<std::string> files;  // each holds one duty whose first line is the file's name
        const char* link;                // a dangling link of this name, or none
        const char* directory;           // a directory of this name, or none
        const char* name;                // the name read
        int error;                       // 0: read, else why it could not be opened
    } cases[] = {
        {"the exact name", {"dyzury.dyz", "DYZURY.DYZ"}, nullptr, nullptr, "dyzury.dyz", 0},
        {"only another spelling", {"DYZURY.DYZ"}, nullptr, nullptr, "DYZURY.DYZ", 0},
        {"the first of two other spellings", {"Dyzury.dyz", "DYZURY.DYZ"}, nullptr, nullptr, "DYZURY.DYZ", 0},
        {"none at all", {}, nullptr, nullptr, "dyzury.dyz", ENOENT},
        {"a dangling link of the exact name", {"DYZURY.DYZ"}, "dyzury.dyz", nullptr, "dyzury.dyz", ENOENT},
        {"a directory of the exact name", {"DYZURY.DYZ"}, nullptr, "dyzury.dyz", "dyzury.dyz", EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir folder;
        for (const std::string& file : c.files) folder.write(file, recordBytes({1, 3, 2024}, file));
        if (c.link) std::filesystem::create_symlink("nigdzie.dyz", c.link);
        if (c.directory) std::filesystem::create_directory(c.directory);
        DutyCollection read;
        std::string name;
        const roster::RosterReadResult result = roster::ReadDefaultRosterFile(read, name);
        EXPECT_EQ(name, c.name);
        if (c.error == 0) {
            EXPECT_TRUE(result.ok());
            EXPECT_EQ(line1s(read), std::vector<std::string>{c.name});
        } else {
            EXPECT_FALSE(result.opened);
            ASSERT_TRUE(result.error.has_value());
            EXPECT_EQ(result.error->code, c.error);
            EXPECT_TRUE(read.empty());
        }
    }
}

TEST_F(RosterFile, AFailingReadAfterOpeningIsReportedAndMergesNothing) {
    ASSERT_TRUE(duties.insert(duty({1, 3, 2024}, "ZOSTAJE")));
    dir.write("r.dyz", recordBytes({2, 3, 2024}, "NIE WEJDZIE"));
    // Set once the file is on disk and cleared straight after the call, so that this read alone
    // meets the fault.
    sys::fileFaults().readErrno = EIO;
    auto read = roster::ReadRosterFile("r.dyz", duties);
    sys::fileFaults().readErrno = 0;
    EXPECT_TRUE(read.opened);
    EXPECT_TRUE(read.readFailed());
    EXPECT_FALSE(read.ok());
    ASSERT_TRUE(read.error.has_value());
    EXPECT_EQ(read.error->code, EIO);
    EXPECT_EQ(read.error->reason, "błąd wejścia-wyjścia"_cp);
    EXPECT_EQ(read.recordsInserted, 0u);
    EXPECT_EQ(line1s(duties), std::vector<std::string>{"ZOSTAJE"});
}

// A roster is limited only by memory; a file larger than memory allows is a read failure with a reason,
// not an abort, and the roster in memory stays as it was. Run in a child whose address space is capped.
TEST_F(RosterFile, RunningOutOfMemoryWhileLoadingIsAReadFailure) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the cap allows";
#else
    ASSERT_TRUE(duties.insert(duty({1, 3, 2024}, "ZOSTAJE")));
    {
        // 3 GB of zero records, sparse on disk: far more than the child may allocate.
        std::ofstream big("big.dyz", std::ios::binary);
        // Writing just the last byte gives the file its full length, a multiple of kRecordSize, so
        // no tail can account for the failure.
        big.seekp(static_cast<std::streamoff>(kRecordSize) * (3u << 24) - 1);
        big.put('\0');
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child has to leave through _exit. Returning would carry on with the test run in a second
    // process, and the fixture's clean-up would touch the folder the parent still uses. Exit code
    // 10 means the cap could not be set, 11 a wrong result.
    if (child == 0) {
        // The limit belongs to the process that sets it, so the parent keeps its full address
        // space. 512u << 20 is 512 MiB.
        const rlimit cap{512u << 20, 512u << 20};
        if (::setrlimit(RLIMIT_AS, &cap) != 0) ::_exit(10);
        auto read = roster::ReadRosterFile("big.dyz", duties);
        const bool told =
            read.readFailed() && read.error->code == ENOMEM && read.error->reason == "za mało pamięci"_cp;
        const bool untouched =
            read.recordsInserted == 0 && line1s(duties) == std::vector<std::string>{"ZOSTAJE"};
        ::_exit(told && untouched ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so death by a signal, such as the
    // abort after an uncaught bad_alloc, is ruled out first.
    ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

TEST_F(RosterFile, AFailedSaveLeavesTheOldRosterUntouched) {
    const std::string old = recordBytes({1, 1, 2020}, "STARY") + recordBytes({1, 2, 2020}, "STARY 2");
    ASSERT_TRUE(duties.insert(duty({1, 3, 2024}, "NOWY")));
    // The faults hit writing, flushing and replacing in turn. Looping over their addresses lets
    // each round set one fault and clear it before the checks.
    for (int* fault :
         {&sys::fileFaults().writeErrno, &sys::fileFaults().fsyncErrno, &sys::fileFaults().renameErrno}) {
        // Written again each round, so that every fault meets the same old file.
        dir.write("dyzury.dyz", old);
        *fault = ENOSPC;
        sys::Status saved = roster::WriteRosterFile("dyzury.dyz", duties);
        *fault = 0;
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().code, ENOSPC);
        EXPECT_EQ(saved.error().reason, "brak miejsca na dysku"_cp);
        EXPECT_EQ(dir.read("dyzury.dyz"), old);
        EXPECT_EQ(filesIn(dir.path()), 1u);  // no temporary left behind
    }
}

// The save must give the directory as its reason and must not remove or replace it.
TEST_F(RosterFile, SavingOverADirectoryFails) {
    std::filesystem::create_directory("katalog.dyz");
    ASSERT_TRUE(duties.insert(duty({1, 3, 2024}, "X")));
    sys::Status saved = roster::WriteRosterFile("katalog.dyz", duties);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory("katalog.dyz"));
}

}  // namespace
