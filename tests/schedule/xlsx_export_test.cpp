#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "grafik/exit_codes.h"
#include "schedule_fixture.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace {

using schedule_test::runTool;
using schedule_test::ToolRun;

// What a reader that did not write the workbook sees in it (tests/schedule/read_xlsx.py, openpyxl).
std::string readByOpenpyxl(const std::string& name) {
    const std::string command = std::string(DYZURY_DEBIAN_PYTHON) +
                                " '" DYZURY_SOURCE_DIR "/tests/schedule/read_xlsx.py' " + name + " 2>&1";
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0) << out;
    }
    return out;
}

class XlsxExportTest : public testing::Test {
  protected:
    XlsxExportTest() {
        dir.write("apteka.ini", "Port COM=1\r\nTryb=2\r\n");
        dir.write("lista.apt", text::utf8ToCp852("APTEKA POD ŁABĘDZIEM") + "\r\nZDROWIE\r\n");
        // Weekly duties from Friday 1 January 2027 (a holiday), then each Friday.
        const ToolRun made = runTool({"rotacja", "--od", "1.1.2027", "--do", "21.1.2027", "--co", "7"});
        EXPECT_EQ(made.code, grafik::kExitOk) << made.err;
    }
    testing_support::TempDir dir;
};

// openpyxl reads our workbook as a pharmacist's spreadsheet shows it: the CSV export's header, date cells
// shown DD.MM.RRRR, the duty of a day off shaded, the header frozen and repeated, A4 fitted to the width.
TEST_F(XlsxExportTest, APeerReadsTheDatesFormatsShadesAndPageSetUp) {
    ToolRun r = runTool({"eksport", "grafik.xlsx"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out, "Zapisano 3 dyżury do pliku grafik.xlsx.\n");
    EXPECT_EQ(
        readByOpenpyxl("grafik.xlsx"),
        "sheets=1 name=Dyżury\n"
        "frozen=A2 titles=$1:$1 paper=9 orientation=portrait fit=True width=None height=0\n"
        "widths=A:12 B:12 C:23 D:10 E:10 F:10\n"
        "Od/General/- | Do/General/- | Linia 1/General/- | Linia 2/General/- | Linia 3/General/- | "
        "Linia 4/General/-\n"
        "date 2027-01-01/dd.mm.yyyy/FFE0E0E0 | date 2027-01-07/dd.mm.yyyy/FFE0E0E0 | "
        "APTEKA POD ŁABĘDZIEM/General/FFE0E0E0 | /General/FFE0E0E0 | /General/FFE0E0E0 | "
        "/General/FFE0E0E0\n"
        "date 2027-01-08/dd.mm.yyyy/- | date 2027-01-14/dd.mm.yyyy/- | ZDROWIE/General/- | /General/- | "
        "/General/- | /General/-\n"
        "date 2027-01-15/dd.mm.yyyy/- | date 2027-01-21/dd.mm.yyyy/- | APTEKA POD ŁABĘDZIEM/General/- | "
        "/General/- | "
        "/General/- | /General/-\n");

    // With the pharmacies' details the workbook has their address and phone.
    r = runTool({"apteki", "dodaj", "Apteka pod Łabędziem", "--adres", "ul. Długa 5, Gdańsk", "--telefon",
                 "58 123 45 67"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    ASSERT_EQ(runTool({"eksport", "adresy.xlsx", "--miesiac", "1.2027"}).code, grafik::kExitOk);
    const std::string read = readByOpenpyxl("adresy.xlsx");
    EXPECT_NE(read.find("| Adres/General/- | Telefon/General/-\n"), std::string::npos) << read;
    EXPECT_NE(read.find("| ul. Długa 5, Gdańsk/General/FFE0E0E0 | 58 123 45 67/General/FFE0E0E0\n"),
              std::string::npos)
        << read;
}

// Our workbook imported into an empty folder gives the roster file back byte for byte, details or not,
// in both operating modes.
TEST_F(XlsxExportTest, ImportingTheExportGivesTheRosterBackByteForByte) {
    ASSERT_EQ(runTool({"apteki", "dodaj", "ZDROWIE", "--telefon", "58 000"}).code, grafik::kExitOk);
    ASSERT_EQ(runTool({"rotacja", "--od", "1.2.2027", "--do", "28.2.2027", "--po", "2"}).code,
              grafik::kExitOk);
    ASSERT_EQ(runTool({"eksport", "caly.xlsx"}).code, grafik::kExitOk);
    const std::string roster = dir.read("dyzury.dyz");
    ASSERT_EQ(std::system("mkdir -p kopia && cp caly.xlsx kopia/"), 0);
    ToolRun r = runTool({"-C", "kopia", "--tryb", "2", "import", "kopia/caly.xlsx"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(dir.read("kopia/dyzury.dyz"), roster);

    // Mode 4: a name over two lines, the second of them blank.
    testing_support::TempDir four;
    four.write("apteka.ini", "Port COM=1\r\nTryb=4\r\n");
    four.write("lista.apt", "A\r\nB\r\n");
    ASSERT_EQ(runTool({"rotacja", "--od", "1.3.2027", "--do", "10.3.2027", "--po", "2"}).code,
              grafik::kExitOk);
    ASSERT_EQ(runTool({"eksport", "cztery.xlsx"}).code, grafik::kExitOk);
    const std::string lines = four.read("dyzury.dyz");
    ASSERT_EQ(std::system("mkdir -p kopia && cp cztery.xlsx kopia/"), 0);
    r = runTool({"-C", "kopia", "--tryb", "4", "import", "kopia/cztery.xlsx"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(four.read("kopia/dyzury.dyz"), lines);
}

}  // namespace
