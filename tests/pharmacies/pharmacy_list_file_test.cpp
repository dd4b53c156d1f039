/*
 * Checks how the pharmacy list is read from lista.apt and written back, against real files in a
 * temporary directory that the relative path resolves to. The main path writes raw bytes, loads
 * them into a collection, compares the entries, saves, and compares the bytes in the file. Other
 * tests cover files that cannot be opened, read or replaced, where the error fields and the state
 * of the old file matter. Write faults are set through the shared sys::fileFaults(), so a test has
 * to clear them before anything else saves.
 */
#include "pharmacies/pharmacy_list_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "pharmacies/own_duty_marker.h"
#include "support/temp_dir.h"
#include "sys/file_faults.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;
using namespace std::string_literals;
using pharmacies::LoadPharmacyList;
using pharmacies::SavePharmacyList;
using testing_support::TempDir;

using Entry = std::optional<std::string>;

// A null pointer in the collection is the entry without a name. It becomes nullopt here, so a
// comparison tells it apart from a name that is an empty string.
std::vector<Entry> entries(const pharmacies::PharmacyCollection& c) {
    std::vector<Entry> out;
    for (std::size_t i = 0; i < c.count(); ++i) out.push_back(c.at(i) ? Entry(*c.at(i)) : std::nullopt);
    return out;
}

// The marker as file bytes, spelled out so the fixture does not depend on the code under test.
const std::string kMarkerBytes("\x44\x59\xBD\x55\x52\x20\x57\x9D\x41\x53\x4E\x59", 12);

// In the row "Ctrl-Z ends the list", B and A are read, C and D lie behind the mark and are lost,
// and the save writes A and B as two CR LF lines. Names sort by unsigned byte value: one starting
// with LF comes before A, one starting with an upper half byte after z.
TEST(PharmacyListFile, LoadsFilesByTheTextRules) {
    // 300 bytes with the letter changing exactly at the limit: a B in the result would mean a cut
    // made too late, or the skipped rest read as a name of its own.
    const std::string longLine = std::string(255, 'A') + std::string(45, 'B');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Entry> names;
        std::string rewritten;  // what saving the loaded list writes
    } cases[] = {
        {"empty file", "", {}, ""},
        {"sorted on load",
         "ZDROWIE\r\nAPTEKA NR 1\r\n",
         {"APTEKA NR 1", "ZDROWIE"},
         "APTEKA NR 1\r\nZDROWIE\r\n"},
        {"last line without CR LF", "B\r\nA", {"A", "B"}, "A\r\nB\r\n"},
        {"CR alone ends a line", "B\rA\r", {"A", "B"}, "A\r\nB\r\n"},
        {"LF alone is part of the name", "A\nB\nC\n", {"A\nB\nC\n"}, "A\nB\nC\n\r\n"},
        {"LF after CR LF starts the next name", "A\r\n\nB\r\n", {"\nB", "A"}, "\nB\r\nA\r\n"},
        {"Ctrl-Z ends the list",
         "B\r\nA\x1A"
         "C\r\nD\r\n",
         {"A", "B"},
         "A\r\nB\r\n"},
        {"Ctrl-Z at the start",
         "\x1A"
         "A\r\n",
         {},
         ""},
        {"line longer than 255 cut, rest skipped",
         longLine + "\r\nA\r\n",
         {"A", std::string(255, 'A')},
         "A\r\n" + std::string(255, 'A') + "\r\n"},
        {"duplicates loaded once", "A\r\nB\r\nA\r\nA\r\n", {"A", "B"}, "A\r\nB\r\n"},
        {"marker in the middle goes first",
         "A\r\n" + kMarkerBytes + "\r\nB\r\n",
         {kMarkerBytes, "A", "B"},
         kMarkerBytes + "\r\nA\r\nB\r\n"},
        {"several markers all kept",
         kMarkerBytes + "\r\nA\r\n" + kMarkerBytes + "\r\n",
         {kMarkerBytes, kMarkerBytes, "A"},
         kMarkerBytes + "\r\n" + kMarkerBytes + "\r\nA\r\n"},
        {"empty lines give one entry without a name, never written",
         "B\r\n\r\nA\r\n\r\n",
         {std::nullopt, "A", "B"},
         "A\r\nB\r\n"},
        {"blanks kept, no trimming", " A \r\nA\r\n", {" A ", "A"}, " A \r\nA\r\n"},
        {"control bytes kept as bytes",
         "\x01\x00\x1B[2J\x7F\r\n"s,
         {"\x01\x00\x1B[2J\x7F"s},
         "\x01\x00\x1B[2J\x7F\r\n"s},
        {"upper half bytes that are no Polish letters",
         "\xB0\xB1\xFF\r\n\x80\xFE\r\n",
         {"\x80\xFE", "\xB0\xB1\xFF"},
         "\x80\xFE\r\n\xB0\xB1\xFF\r\n"},
        {"Polish names after Z",
         "\x9D\xA4KA\r\nZENIT\r\nzenit\r\n",
         {"ZENIT", "zenit", "\x9D\xA4KA"},
         "ZENIT\r\nzenit\r\n\x9D\xA4KA\r\n"},
    };
    // A new directory for each row, so that no row can load the file saved by the one before it.
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("lista.apt", c.bytes);
        auto load = LoadPharmacyList();
        ASSERT_NE(load.names, nullptr) << c.what;
        EXPECT_FALSE(load.openFailed) << c.what;
        EXPECT_FALSE(load.error) << c.what;
        EXPECT_EQ(entries(*load.names), c.names) << c.what;
        ASSERT_TRUE(SavePharmacyList(*load.names)) << c.what;
        EXPECT_EQ(dir.read("lista.apt"), c.rewritten) << c.what;
        // A rewritten file loads back to the same list, less the entry without a name.
        std::vector<Entry> named;
        // The entry without a name is never written, so {no name, A, B} has to come back as {A,
        // B}.
        for (const auto& n : c.names)
            if (n) named.push_back(n);
        EXPECT_EQ(entries(*LoadPharmacyList().names), named) << c.what;
    }
}

// Without a CR nothing ends the line: the 990 bytes are one line, and all after byte 255 is
// dropped instead of becoming further names.
TEST(PharmacyListFile, LfOnlyFileIsOneNameOfItsFirst255Bytes) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 100; ++i) bytes += "APTEKA " + std::to_string(i) + "\n";
    dir.write("lista.apt", bytes);
    auto load = LoadPharmacyList();
    ASSERT_EQ(load.names->count(), 1u);
    EXPECT_EQ(*load.names->at(0), bytes.substr(0, 255));
}

// The caller gets a usable empty collection even when opening fails, so names can be added to it
// without a null check. A missing file and a directory under the same name both count as a failed
// opening.
TEST(PharmacyListFile, AFileThatCannotBeOpenedGivesAnEmptyListAndSaysSo) {
    TempDir dir;
    auto missing = LoadPharmacyList();
    ASSERT_NE(missing.names, nullptr);
    EXPECT_TRUE(missing.openFailed);
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->code, ENOENT);
    EXPECT_EQ(missing.names->count(), 0u);

    std::filesystem::create_directory("lista.apt");
    auto directory = LoadPharmacyList();
    ASSERT_NE(directory.names, nullptr);
    EXPECT_TRUE(directory.openFailed);
    EXPECT_EQ(directory.names->count(), 0u);
}

// Here error is set while openFailed stays false; that pair is how a caller tells a broken read
// from a file that could not be opened.
TEST(PharmacyListFile, AReadErrorAfterOpeningIsReportedWithAReason) {
    // Reading a process's memory from address 0 opens fine and fails with EIO.
    auto load = LoadPharmacyList("/proc/self/mem");
    ASSERT_NE(load.names, nullptr);
    EXPECT_FALSE(load.openFailed);
    ASSERT_TRUE(load.error);
    EXPECT_EQ(load.error->code, EIO);
    EXPECT_FALSE(load.error->reason.empty());
    EXPECT_EQ(load.names->count(), 0u);
}

TEST(PharmacyListFile, SavingAfterAMissingFileCreatesIt) {
    TempDir dir;
    auto load = LoadPharmacyList();
    load.names->insertName("APTEKA NR 1");
    ASSERT_TRUE(SavePharmacyList(*load.names));
    EXPECT_EQ(dir.read("lista.apt"), "APTEKA NR 1\r\n");
}

// Starting at 100000 gives every number six digits, so byte order equals number order; without it
// "APTEKA 10" would sort before "APTEKA 9". The file is written from the highest number down, so
// loading has to reverse it completely.
TEST(PharmacyListFile, TenThousandNamesRoundTrip) {
    TempDir dir;
    std::string bytes;
    for (int i = 9999; i >= 0; --i) bytes += "APTEKA " + std::to_string(100000 + i) + "\r\n";
    dir.write("lista.apt", bytes);
    auto load = LoadPharmacyList();
    ASSERT_EQ(load.names->count(), 10000u);
    EXPECT_EQ(*load.names->at(0), "APTEKA 100000");
    EXPECT_EQ(*load.names->at(9999), "APTEKA 109999");
    ASSERT_TRUE(SavePharmacyList(*load.names));
    std::string sorted;
    for (int i = 0; i < 10000; ++i) sorted += "APTEKA " + std::to_string(100000 + i) + "\r\n";
    EXPECT_EQ(dir.read("lista.apt"), sorted);
}

// The fixed seed gives the same file on every run, so a failure can be repeated.
TEST(PharmacyListFile, AShuffledListWithRepeatsMarkersAndEmptyLinesSavesInListOrder) {
    // Lines of a hand-kept list; the expected file is built from the rules, not by the code under test.
    std::mt19937 random(42);
    std::string bytes;
    std::size_t markers = 0;
    // The set drops repeats and orders by unsigned bytes, the same two rules the loaded list must
    // follow for names.
    std::set<std::string> distinct;
    for (int i = 0; i < 20000; ++i) {
        std::string line;
        // About one line in 25 is a marker and one in 25 is empty. The other 18400 or so draw from
        // 6000 names, so repeats are certain.
        switch (random() % 25) {
            case 0:
                line = kMarkerBytes;
                ++markers;
                break;
            case 1:
                break;
            default:
                line = "APTEKA \x9D" + std::to_string(random() % 6000);
                distinct.insert(line);
        }
        // Both line ends are mixed. No line starts with LF, so a lone CR can't be taken for a CR
        // LF together with the next line.
        bytes += line + (random() % 2 ? "\r\n" : "\r");
    }
    std::string expected;
    for (std::size_t i = 0; i < markers; ++i) expected += kMarkerBytes + "\r\n";
    for (const auto& name : distinct) expected += name + "\r\n";

    TempDir dir;
    dir.write("lista.apt", bytes);
    auto load = LoadPharmacyList();
    ASSERT_FALSE(load.error);
    // The 1 stands for all the empty lines together, while each marker counts separately.
    EXPECT_EQ(load.names->count(), markers + 1 + distinct.size());
    EXPECT_FALSE(load.names->at(markers)) << "the entry without a name after the markers";
    ASSERT_TRUE(SavePharmacyList(*load.names));
    const std::string saved = dir.read("lista.apt");
    EXPECT_EQ(saved.size(), expected.size());
    EXPECT_TRUE(saved == expected);
    // Loaded again, the list is the same, less the entry without a name, and saves to the same bytes.
    auto again = LoadPharmacyList();
    EXPECT_EQ(again.names->count(), markers + distinct.size());
    ASSERT_TRUE(SavePharmacyList(*again.names));
    EXPECT_TRUE(dir.read("lista.apt") == expected);
}

// The old bytes are unsorted, with a repeat, an empty line and a Ctrl-Z. A save that got through
// would write A, B, C instead, so any overwriting shows.
TEST(PharmacyListFile, AFailedSaveLeavesTheOldFileByteForByte) {
    TempDir dir;
    const std::string old = "B\r\nA\r\nA\r\n\r\n\x1A";
    dir.write("lista.apt", old);
    auto load = LoadPharmacyList();
    load.names->insertName("C");
    for (int* fault :
         {&sys::fileFaults().writeErrno, &sys::fileFaults().fsyncErrno, &sys::fileFaults().renameErrno}) {
        *fault = ENOSPC;
        // The fault is cleared before the first assertion, because a failing ASSERT leaves the
        // test at once and would otherwise leave the fault set for later tests.
        sys::Status saved = SavePharmacyList(*load.names);
        *fault = 0;
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().code, ENOSPC);
        EXPECT_FALSE(saved.error().reason.empty());
        EXPECT_EQ(dir.read("lista.apt"), old);
    }
    std::size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);  // no temporary file left behind
}

// A directory in the file's place must be reported as EISDIR and must survive the attempt.
TEST(PharmacyListFile, SavingOverADirectoryFails) {
    TempDir dir;
    std::filesystem::create_directory("lista.apt");
    pharmacies::PharmacyCollection names;
    names.insertName("A");
    sys::Status saved = SavePharmacyList(names);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory("lista.apt"));
}

}  // namespace
