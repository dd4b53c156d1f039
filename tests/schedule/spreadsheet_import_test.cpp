#include "schedule/spreadsheet_import.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "roster/duty_collection.h"
#include "shared/program_state.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace schedule {
namespace {

// A spreadsheet written by a program that did not write ours: openpyxl for .xlsx, odfpy for .ods, from
// a description (tests/schedule/make_spreadsheet.py says how it reads).
std::string madeSpreadsheet(testing_support::TempDir& dir, const std::string& description,
                            const std::string& name) {
    dir.write("description.txt", description);
    const std::string command =
        std::string(DYZURY_DEBIAN_PYTHON) +
        " '" DYZURY_SOURCE_DIR "/tests/schedule/make_spreadsheet.py' description.txt " + name;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return dir.read(name);
}

// The same table as a CSV file: cells between ';', date cells written as the county types them.
std::string asCsv(const std::string& description) {
    std::string out;
    std::size_t at = 0;
    while (at <= description.size()) {
        std::size_t end = description.find('\n', at);
        if (end == std::string::npos) end = description.size();
        std::string line = description.substr(at, end - at);
        at = end + 1;
        if (line.starts_with("#")) continue;
        std::string row;
        std::size_t from = 0;
        while (true) {
            const std::size_t bar = line.find('|', from);
            std::string cell = line.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
            if (cell.starts_with("@"))  // RRRR-MM-DD
                cell = cell.substr(9, 2) + "." + cell.substr(6, 2) + "." + cell.substr(1, 4);
            else if (cell.starts_with("="))
                cell = cell.substr(1);
            row += cell;
            if (bar == std::string::npos) break;
            row += ';';
            from = bar + 1;
        }
        out += row + "\r\n";
    }
    return out;
}

std::vector<std::string> shown(const TableDuties& read) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < read.duties.count(); ++at) {
        const roster::DutyRecord d = read.duties.record(at);
        std::string s = std::to_string(d.Day) + "." + std::to_string(d.Month) + "." + std::to_string(d.Year);
        for (std::size_t i = 0; i < roster::kLineCount; ++i) {
            s += '|';
            s += text::cp852ToUtf8(d.line(i).text());
        }
        out.push_back(s);
    }
    return out;
}

// What reading a file gave: its duties one a line, or "błąd: " and the reason.
std::string outcome(const sys::Result<TableDuties>& read) {
    if (!read) return std::string("błąd: ").append(text::cp852ToUtf8(read.error().reason));
    std::string out;
    for (const std::string& duty : shown(*read)) out += duty + "\n";
    return out;
}

enum Formats { kCsv = 1, kXlsx = 2, kOds = 4, kAll = 7, kSheets = kXlsx | kOds };

// The header and date cases, each read from the three formats. A refusal of a spreadsheet names its
// sheet, which a CSV file does not have: "{at}" stands for it.
TEST(SpreadsheetImportTest, HeadersAndDatesReadTheSameFromEveryFormat) {
    struct Case {
        const char* what;
        int formats;
        std::string description;
        std::uint8_t mode;
        std::string expected;
    } cases[] = {
        {"date cells and names", kAll, "Data|Apteka\n@2027-01-04|Pod Lwem\n@2027-01-05|Zdrój Łódź\n",
         shared::kModeOneLine, "4.1.2027|POD LWEM|||\n5.1.2027|ZDRÓJ ŁÓDŹ|||\n"},
        {"columns in another order and case", kAll, "APTEKA|linia 2|od\nPod Lwem|Tel. 1|@2027-02-01\n",
         shared::kModeOneLine, "1.2.2027|POD LWEM|TEL. 1||\n"},
        {"dates as text in every form", kAll, "Od|Linia 1\n4.1.2027|A\n05.01.2027|B\n2027-01-06|C\n",
         shared::kModeNone, "4.1.2027|A|||\n5.1.2027|B|||\n6.1.2027|C|||\n"},
        {"a title and empty rows above the header", kSheets,
         "Wykaz dyżurów aptek na rok 2027\n\n\nData|Apteka\n@2027-03-01|Pod Lwem\n", shared::kModeOneLine,
         "1.3.2027|POD LWEM|||\n"},
        {"names on two lines in mode 4", kAll, "Data|Apteka|Apteka\n@2027-01-04|A|B\n", shared::kModeTwoLines,
         "4.1.2027|A|" + std::string(20, ' ') + "|B|" + std::string(20, ' ') + "\n"},
        {"a bad date names its row", kAll, "Data|Apteka\n@2027-01-04|A\n31.02.2027|B\n", shared::kModeOneLine,
         "błąd: {at}wiersz 3: błędna data: 31.02.2027"},
        {"a number where a date belongs", kSheets, "Data|Apteka\n=46391|A\n", shared::kModeOneLine,
         "błąd: {at}wiersz 2: błędna data: 46391"},
        {"a name too long for the board", kAll, "Data|Apteka\n@2027-01-04|" + std::string(41, 'X') + "\n",
         shared::kModeOneLine,
         "błąd: {at}wiersz 2: apteka: tekst dłuższy niż 40 znaków: " + std::string(41, 'X')},
        {"a character the board lacks", kAll, "Data|Apteka\n@2027-01-04|Apteka €\n", shared::kModeOneLine,
         "błąd: {at}wiersz 2: znak o bajtach E2 82 AC nie ma odpowiednika w stronie kodowej 852"},
        {"a date repeated with other names", kAll, "Data|Apteka\n@2027-01-04|A\n@2027-01-04|B\n",
         shared::kModeOneLine, "błąd: {at}wiersz 3: data 04.01.2027 jest już w wierszu 2 z innymi liniami"},
    };
    for (const Case& c : cases) {
        for (const int format : {kCsv, kXlsx, kOds}) {
            if (!(c.formats & format)) continue;
            const std::string name = format == kCsv ? "t.csv" : format == kXlsx ? "t.xlsx" : "t.ods";
            SCOPED_TRACE(std::string(c.what) + " in " + name);
            testing_support::TempDir dir;
            const std::string bytes =
                format == kCsv ? asCsv(c.description) : madeSpreadsheet(dir, c.description, name);
            std::string expected = c.expected;
            if (const auto at = expected.find("{at}"); at != std::string::npos)
                expected.replace(at, 4, format == kCsv ? "" : "arkusz \"Arkusz1\", ");
            EXPECT_EQ(outcome(readDutyFile(bytes, name, {}, c.mode)), expected);
        }
    }
}

// County tables: a pharmacy merged over the days of its week, a title above, dates counted from 1904.
TEST(SpreadsheetImportTest, MergedCellsGiveTheirPharmacyOnEveryRowTheyCover) {
    const std::string description =
        "Dyżury nocne aptek powiatu — 2027\n"
        "\n"
        "Data|Apteka|Linia 3\n"
        "@2027-01-04|Apteka Pod Lwem|\n"
        "@2027-01-05||\n"
        "@2027-01-06||\n"
        "@2027-01-07|Apteka Zdrowie|Całą dobę\n"
        "@2027-01-08||\n"
        "#merge B4:B6\n"
        "#merge B7:B8\n"
        "#merge C7:C8\n";
    const std::string expected =
        "4.1.2027|APTEKA POD LWEM|||\n5.1.2027|APTEKA POD LWEM|||\n6.1.2027|APTEKA POD LWEM|||\n"
        "7.1.2027|APTEKA ZDROWIE||CAŁĄ DOBĘ|\n8.1.2027|APTEKA ZDROWIE||CAŁĄ DOBĘ|\n";
    for (const std::string name : {"m.xlsx", "m.ods"}) {
        SCOPED_TRACE(name);
        testing_support::TempDir dir;
        EXPECT_EQ(
            outcome(readDutyFile(madeSpreadsheet(dir, description, name), name, {}, shared::kModeOneLine)),
            expected);
    }
    testing_support::TempDir dir;
    const std::string mac =
        madeSpreadsheet(dir, "#1904\nData|Apteka\n@2027-01-04|A\n@2028-02-29|B\n", "mac.xlsx");
    EXPECT_EQ(outcome(readDutyFile(mac, "mac.xlsx", {}, shared::kModeOneLine)),
              "4.1.2027|A|||\n29.2.2028|B|||\n");
}

// Without a choice the first sheet with a header is read; --arkusz takes a name or a number.
TEST(SpreadsheetImportTest, TheSheetIsChosenByNameOrNumberOrElseTheFirstWithAHeader) {
    const std::string description =
        "#sheet Uchwała\n"
        "Uchwała nr 12/2027 Zarządu Powiatu\n"
        "#sheet Styczeń\n"
        "Data|Apteka\n@2027-01-04|A\n"
        "#sheet Luty\n"
        "Data|Apteka\n@2027-02-01|B\n";
    struct Case {
        std::string sheet;
        std::string expected;
    } cases[] = {
        {"", "4.1.2027|A|||\n"},
        {"Luty", "1.2.2027|B|||\n"},
        {"3", "1.2.2027|B|||\n"},
        {"Marzec", "błąd: brak arkusza \"Marzec\" (arkusze: Uchwała, Styczeń, Luty)"},
        {"1",
         "błąd: arkusz \"Uchwała\": brak wiersza nagłówka z nazwami kolumn (Od albo Data, Linia 1..4, "
         "Apteka)"},
    };
    for (const std::string name : {"s.xlsx", "s.ods"}) {
        testing_support::TempDir dir;
        const std::string bytes = madeSpreadsheet(dir, description, name);
        for (const Case& c : cases) {
            SCOPED_TRACE(name + " " + c.sheet);
            EXPECT_EQ(outcome(readDutyFile(bytes, name, {text::utf8ToCp852(c.sheet)}, shared::kModeOneLine)),
                      c.expected);
        }
        EXPECT_EQ(
            outcome(readDutyFile(madeSpreadsheet(dir, "#sheet Uchwała\nTekst\n#sheet Inny\nA|B\n", name),
                                 name, {}, shared::kModeOneLine)),
            "błąd: żaden arkusz (Uchwała, Inny) nie ma wiersza nagłówka z nazwami kolumn (Od albo Data, "
            "Linia 1..4, Apteka)");
    }
}

std::string shownDetails(const std::vector<TableDetails>& all) {
    std::string out;
    for (const TableDetails& d : all) {
        out += text::cp852ToUtf8(d.name);
        for (const auto* detail : {&d.given.address, &d.given.phone, &d.given.note}) {
            out += '|';
            out += *detail ? text::cp852ToUtf8(**detail) : std::string("-");
        }
        out += "\n";
    }
    return out;
}

// A county's tables with addresses and phones: of pharmacies alone, and of duties with the pharmacies'
// details beside them, under a title, in both kinds of workbook.
TEST(SpreadsheetImportTest, ACountysTableFillsThePharmaciesDetails) {
    const std::string pharmacies =
        "Wykaz aptek ogólnodostępnych powiatu\n"
        "\n"
        "Lp.|Nazwa i adres apteki|Telefon\n"
        "=1|Apteka Pod Lwem, ul. Długa 5, Gdańsk|=581234567\n"
        "=2|Zdrowie, Rynek 1|58 111 22 33\n";
    const std::string duties =
        "Dyżury 2027\n"
        "Data|Nazwa|Adres|Telefon\n"
        "@2027-01-04|Apteka Pod Lwem|ul. Długa 5|58 123 45 67\n"
        "@2027-01-05|Zdrowie|Rynek 1|\n";
    for (const std::string name : {"p.xlsx", "p.ods"}) {
        SCOPED_TRACE(name);
        testing_support::TempDir dir;
        auto table = readDetailsFile(madeSpreadsheet(dir, pharmacies, name), name, {});
        ASSERT_TRUE(table.ok()) << text::cp852ToUtf8(table.error().reason);
        EXPECT_EQ(shownDetails(table->pharmacies),
                  "APTEKA POD LWEM|ul. Długa 5, Gdańsk|581234567|-\nZDROWIE|Rynek 1|58 111 22 33|-\n");
        auto read = readDutyFile(madeSpreadsheet(dir, duties, name), name, {}, shared::kModeOneLine);
        ASSERT_TRUE(read.ok()) << text::cp852ToUtf8(read.error().reason);
        EXPECT_EQ(outcome(read), "4.1.2027|APTEKA POD LWEM|||\n5.1.2027|ZDROWIE|||\n");
        EXPECT_EQ(shownDetails(read->details),
                  "APTEKA POD LWEM|ul. Długa 5|58 123 45 67|-\nZDROWIE|Rynek 1|-|-\n");
        auto none = readDetailsFile(madeSpreadsheet(dir, "Tytuł\nAdres|Telefon\n", name), name, {});
        ASSERT_FALSE(none.ok());
        EXPECT_EQ(
            text::cp852ToUtf8(none.error().reason),
            "arkusz \"Arkusz1\": brak wiersza nagłówka z nazwami kolumn (Nazwa albo Nazwa i adres apteki)");
    }
}

// Files saved by LibreOffice Calc (tests/schedule/calc/README.md says how): formulas read by the
// results Calc kept, a title merged over the columns, a week's pharmacy merged over its days, a sheet of
// text before the table.
TEST(SpreadsheetImportTest, ACountysTableSavedByCalcIsReadAsItShows) {
    std::string expected;
    for (int day = 4; day <= 17; ++day) {
        expected += std::to_string(day) + ".1.2027|" + (day < 11 ? "APTEKA POD LWEM" : "APTEKA ZDROWIE") +
                    "||" + (day == 4 || day == 11 ? "TEL. 48 123 45 6" : "") + "|\n";
    }
    for (const std::string name : {"county.xlsx", "county.ods"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(DYZURY_SOURCE_DIR) + "/tests/schedule/calc/" + name;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr) << path;
        std::string bytes;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
        std::fclose(file);
        EXPECT_EQ(outcome(readDutyFile(bytes, name, {}, shared::kModeOneLine)), expected);
    }
}

// Files that are no table of duties, or would cost more than a table may: one line each from the
// built tool, within a bounded address space, the roster as it was.
TEST(SpreadsheetImportTest, BadFilesAreRefusedInOneLineWithTheRosterUntouched) {
    testing_support::TempDir dir;
    const std::string make =
        std::string(DYZURY_DEBIAN_PYTHON) + " '" DYZURY_SOURCE_DIR "/tests/schedule/make_bad_workbooks.py'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::string roster = std::string(20, '\x01') + "dyżury";
    dir.write("dyzury.dyz", roster);
    ASSERT_EQ(std::system("cp '" DYZURY_SOURCE_DIR "/tests/schedule/calc/encrypted.ods' ."), 0);
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {"not_a_workbook.xlsx", "plik nie jest arkuszem .xlsx"},
        {"pdf.ods", "plik nie jest arkuszem .ods"},
        {"zip_of_notes.xlsx", "plik ZIP nie jest arkuszem .xlsx ani .ods"},
        {"cut_short.xlsx", "plik ZIP jest niepełny albo uszkodzony"},
        {"encrypted.xlsx", "arkusz jest zabezpieczony hasłem: zapisz go bez hasła"},
        {"encrypted.ods", "arkusz jest zabezpieczony hasłem: zapisz go bez hasła"},
        {"old.xls", "arkusze .xls (Excel 97-2003) nie są czytane: zapisz go jako .xlsx albo .ods"},
        {"rows_1m.xlsx", "arkusz \"Arkusz1\" ma ponad 200000 wierszy"},
        {"bomb.xlsx", "arkusz po rozpakowaniu zająłby ponad 64 MB"},
        // Unpacked no further than its directory says: a sheet cut short, with nothing read from it.
        {"lying_bomb.xlsx",
         "arkusz \"Arkusz1\": brak wiersza nagłówka z nazwami kolumn (Od albo Data, Linia 1..4, Apteka)"},
        {"no_header.ods",
         "arkusz \"Styczeń\": brak wiersza nagłówka z nazwami kolumn (Od albo Data, Linia 1..4, Apteka)"},
    };
#if defined(__SANITIZE_ADDRESS__)
    const std::string bound;  // the sanitizer's shadow memory needs a vast address space
#else
    const std::string bound = "ulimit -v 1000000 && ";  // 1 GB
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string command = "cd '" + dir.path() + "' && " + bound +
                                    "'" DYZURY_GRAFIK "' --tryb 2 import " + c.file + " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 7);
        EXPECT_EQ(dir.read("err.txt"),
                  "dyzury-grafik: " + c.file + ", " + c.message + "; niczego nie zmieniono\n");
        EXPECT_EQ(dir.read("out.txt"), "");
        EXPECT_EQ(dir.read("dyzury.dyz"), roster);
    }
}

}  // namespace
}  // namespace schedule
