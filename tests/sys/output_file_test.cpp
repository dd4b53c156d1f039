// Which paths an output of the programs may be saved at, and which it must keep off.
#include "sys/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "text/cp852.h"

namespace {

TEST(DataFileName, TheFolderFilesAreKnownInEveryLetterCase) {
    struct Case {
        const char* name;
        bool data;
    } cases[] = {
        {"apteka.ini", true},      {"APTEKA.INI", true},  {"Lista.Apt", true},       {"dyzury.dyz", true},
        {"DYZURY.DYZ", true},      {"wlasne.apt", true},  {".dyzury.lock", true},    {"odzysk.dyz", true},
        {"stary.DYZ", true},       {"dyz0A.hlp", true},   {"DYZ0K.HLP", true},       {"grafik.csv", false},
        {"apteka.ini.bak", false}, {"lista.apt~", false}, {"dyzury.dyz.csv", false}, {".dyz", false},
        {"wlasne.txt", false},     {"", false},           {"apteki.csv", true},      {"APTEKI.CSV", true},
        {"apteki.csv.bak", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sys::isDataFileName(c.name), c.data) << c.name;
}

class OutputFileTest : public testing::Test {
  protected:
    OutputFileTest() {
        std::filesystem::create_directory("dane");
        dir.write("dane/dyzury.dyz", "roster");
        dir.write("other.csv", "old");
        dir.write("shared.bin", "a roster shared through a link");
        std::filesystem::create_symlink("shared.bin", "linked.dyz");
    }
    testing_support::TempDir dir;
};

TEST_F(OutputFileTest, APathIsNewExistingOrRefusedWithWhy) {
    dir.write("readonly.csv", "old");
    ::chmod("readonly.csv", 0444);
    std::filesystem::create_symlink("dane/dyzury.dyz", "out.csv");
    std::filesystem::create_symlink("../linked.dyz", "dane/via.pdf");  // a link to a link named *.dyz
    std::filesystem::create_symlink("other.csv", "to-other.ics");
    std::filesystem::create_symlink("missing.csv", "dangling.csv");
    std::filesystem::create_symlink("loop.csv", "loop.csv");
    struct Case {
        const char* path;
        sys::OutputKind kind;
        const char* reason;  // UTF-8
    } cases[] = {
        {"new.csv", sys::OutputKind::New, ""},
        {"other.csv", sys::OutputKind::Existing, ""},
        {"to-other.ics", sys::OutputKind::Existing, ""},
        {"dangling.csv", sys::OutputKind::New, ""},
        {"dane/dyzury.dyz", sys::OutputKind::DataFile, "to plik danych programu"},
        {"../x/DYZURY.DYZ", sys::OutputKind::DataFile, "to plik danych programu"},
        {"out.csv", sys::OutputKind::DataFile, "prowadzi do pliku danych programu"},
        {"dane/via.pdf", sys::OutputKind::DataFile, "prowadzi do pliku danych programu"},
        {"readonly.csv", sys::OutputKind::Unwritable, "plik tylko do odczytu"},
        {"dane", sys::OutputKind::Unwritable, "to jest katalog, a nie plik"},
        {"/dev/null", sys::OutputKind::Unwritable, "to nie jest zwykły plik"},
        {"loop.csv", sys::OutputKind::Unwritable, "zbyt wiele dowiązań"},
    };
    for (const Case& c : cases) {
        const sys::OutputCheck check = sys::checkOutputFile(c.path);
        EXPECT_EQ(check.kind, c.kind) << c.path;
        EXPECT_EQ(text::cp852ToUtf8(check.reason), c.reason) << c.path;
    }
}

}  // namespace
