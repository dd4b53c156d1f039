/*
 * Checks how a file name fixed in the program is found in a folder where it may be spelled in
 * another case. The lookup returns the spelling present on disk, or the given name when there is
 * none, and a second function puts the folder in front. Table cases run in the current directory
 * and in a subfolder; separate tests cover entries that are not files and a folder that is
 * missing.
 */
#include "sys/fixed_file_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

struct LookupCase {
    const char* title;
    std::vector<std::string> present;  // files in the folder
    const char* name;                  // the fixed name looked up
    const char* found;                 // the name to read and write
};

class FixedFileNameLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(FixedFileNameLookup, FindsTheNameWhateverItsCase) {
    const LookupCase& c = GetParam();
    testing_support::TempDir dir;
    for (const std::string& name : c.present) dir.write(name, "x");
    // The result is the bare name; fixedFilePath() below adds the folder and does not double a
    // slash already at its end.
    EXPECT_EQ(sys::findFixedFileName(c.name), c.found);
    // The same folder named from outside, as the sender's -C names it.
    ASSERT_EQ(::mkdir("inner", 0755), 0);
    for (const std::string& name : c.present) dir.write("inner/" + name, "x");
    EXPECT_EQ(sys::findFixedFileName(c.name, "inner"), c.found);
    EXPECT_EQ(sys::fixedFilePath(c.name, "inner"), std::string("inner/") + c.found);
    EXPECT_EQ(sys::fixedFilePath(c.name, "inner/"), std::string("inner/") + c.found);
    EXPECT_EQ(sys::fixedFilePath(c.name), c.found);
}

// An exact match comes first, then the lowest spelling in byte order: "LISTA.APT" beats
// "lista.APT" because 'L' (0x4C) sorts before 'l' (0x6C). The choice thus does not depend on the
// order in which the folder is read.
const LookupCase kLookupCases[] = {
    {"exact", {"lista.apt"}, "lista.apt", "lista.apt"},
    {"upper", {"LISTA.APT"}, "lista.apt", "LISTA.APT"},
    {"mixed", {"Lista.Apt"}, "lista.apt", "Lista.Apt"},
    {"upperLetterInFixedName", {"DYZ0A.HLP"}, "dyz0A.hlp", "DYZ0A.HLP"},
    {"lowerForUpperFixedName", {"dyz0a.hlp"}, "dyz0A.hlp", "dyz0a.hlp"},
    {"bothPresentExactWins", {"LISTA.APT", "lista.apt"}, "lista.apt", "lista.apt"},
    {"twoOtherSpellingsByteOrder", {"lista.APT", "LISTA.APT"}, "lista.apt", "LISTA.APT"},
    {"none", {}, "lista.apt", "lista.apt"},
    {"onlyOtherFiles", {"lista.ap", "lista.apt.nowa", "xlista.apt"}, "lista.apt", "lista.apt"},
    {"polishLettersDoNotFold", {"WLASNE.APT"}, "wlasne.apt", "WLASNE.APT"},
};

// The titles become part of the test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, FixedFileNameLookup, testing::ValuesIn(kLookupCases),
                         [](const testing::TestParamInfo<LookupCase>& param) { return param.param.title; });

TEST(FixedFileName, AnExactEntryOfAnyKindWinsOverAnotherSpelling) {
    testing_support::TempDir dir;
    dir.write("APTEKA.INI", "Port COM=2\r\n");
    // The link leads nowhere, yet its name is taken. Choosing by whether the file can be opened
    // would pick APTEKA.INI instead.
    ASSERT_EQ(::symlink("nowhere", "apteka.ini"), 0);
    EXPECT_EQ(sys::findFixedFileName("apteka.ini"), "apteka.ini") << "a dangling link of the exact name";
    ASSERT_EQ(::mkdir("DYZURY.DYZ", 0755), 0);
    EXPECT_EQ(sys::findFixedFileName("dyzury.dyz"), "DYZURY.DYZ") << "a directory is an entry like any";
}

// The lookup reports no error of its own; the caller gets a usable path and meets the failure when
// opening it.
TEST(FixedFileName, AFolderThatCannotBeReadGivesTheNameItself) {
    testing_support::TempDir dir;
    EXPECT_EQ(sys::findFixedFileName("lista.apt", "missing"), "lista.apt");
    EXPECT_EQ(sys::fixedFilePath("lista.apt", "missing"), "missing/lista.apt");
}

}  // namespace
