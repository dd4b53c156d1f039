#include "pharmacies/pharmacy_details.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;
using pharmacies::PharmacyDetails;
using pharmacies::PharmacyDetailsTable;
using testing_support::TempDir;

using Rows = std::vector<std::vector<std::string>>;  // name, address, phone, note; written in UTF-8

std::string cp(const std::string& utf8) {
    return text::utf8ToCp852(utf8);
}

PharmacyDetailsTable tableOf(const Rows& rows) {
    PharmacyDetailsTable table;
    for (const auto& r : rows) table.append({cp(r[0]), {cp(r[1]), cp(r[2]), cp(r[3])}});
    return table;
}

Rows rowsOf(const PharmacyDetailsTable& table) {
    Rows rows;
    for (const auto& r : table.rows())
        rows.push_back({text::cp852ToUtf8(r.name), text::cp852ToUtf8(r.details.address),
                        text::cp852ToUtf8(r.details.phone), text::cp852ToUtf8(r.details.note)});
    return rows;
}

// A table with what a spreadsheet's file has to carry: Polish letters, empty fields, the separator and
// quotes inside fields, blanks at a field's ends.
const Rows kTable = {
    {"APTEKA POD ŁABĘDZIEM", "ul. Żółkiewskiego 5, 00-950 Gdańsk", "58 123 45 67", "pn.-pt. 8-20"},
    {"ŚW. ŁUKASZA", "", "", ""},
    {"\"ZDROWIE\"", "Rynek 1; wejście od podwórza", "600 100 200", "dyżur \"całodobowy\""},
    {"NA ROGU", " ul. Krótka 2", "", "czynne do 22 "},
};

// The same table as a spreadsheet file, written out by hand.
const std::string kTableFile =
    "\xEF\xBB\xBF"
    "Nazwa;Adres;Telefon;Uwagi\r\n"
    "APTEKA POD ŁABĘDZIEM;ul. Żółkiewskiego 5, 00-950 Gdańsk;58 123 45 67;pn.-pt. 8-20\r\n"
    "ŚW. ŁUKASZA;;;\r\n"
    "\"\"\"ZDROWIE\"\"\";\"Rynek 1; wejście od podwórza\";600 100 200;\"dyżur \"\"całodobowy\"\"\"\r\n"
    "NA ROGU;\" ul. Krótka 2\";;\"czynne do 22 \"\r\n";

TEST(PharmacyDetailsText, WritesTheSpreadsheetFileAndReadsItBackByteForByte) {
    const std::string written = pharmacies::pharmacyDetailsText(tableOf(kTable));
    EXPECT_EQ(written, kTableFile);
    auto read = pharmacies::readPharmacyDetailsText(kTableFile);
    ASSERT_TRUE(read) << read.error().reason;
    EXPECT_EQ(rowsOf(*read), kTable);
    EXPECT_EQ(pharmacies::pharmacyDetailsText(*read), kTableFile);
}

TEST(PharmacyDetailsText, AnEmptyTableIsTheHeaderAlone) {
    EXPECT_EQ(pharmacies::pharmacyDetailsText({}), "\xEF\xBB\xBFNazwa;Adres;Telefon;Uwagi\r\n");
    for (const char* text : {"", "\xEF\xBB\xBF", "\xEF\xBB\xBFNazwa;Adres;Telefon;Uwagi\r\n", "\r\n\r\n"}) {
        auto read = pharmacies::readPharmacyDetailsText(text);
        ASSERT_TRUE(read) << read.error().reason;
        EXPECT_TRUE(read->empty());
    }
}

TEST(PharmacyDetailsText, ReadsWhatASpreadsheetMayHaveMadeOfTheFile) {
    struct Case {
        const char* what;
        std::string text;
        Rows rows;
    } cases[] = {
        {"no byte order mark, LF ends",
         "Nazwa;Adres;Telefon;Uwagi\nA;ul. 1;22;\nB;;33;x\n",
         {{"A", "ul. 1", "22", ""}, {"B", "", "33", "x"}}},
        {"CR ends", "Nazwa;Adres;Telefon;Uwagi\rA;ul. 1;;\r", {{"A", "ul. 1", "", ""}}},
        {"columns moved, letter case changed",
         "TELEFON;nazwa;Uwagi;adres\r\n22;A;n;ul. 1\r\n",
         {{"A", "ul. 1", "22", "n"}}},
        {"only some columns", "Nazwa;Telefon\r\nA;22\r\n", {{"A", "", "22", ""}}},
        {"blank lines and blanks around fields",
         "Nazwa;Adres;Telefon;Uwagi\r\n\r\n  A ; ul. 1 ;22;\r\n\r\n",
         {{"A", "ul. 1", "22", ""}}},
        {"short rows and empty trailing fields",
         "Nazwa;Adres;Telefon;Uwagi\r\nA;ul. 1\r\nB;;;;;\r\n",
         {{"A", "ul. 1", "", ""}, {"B", "", "", ""}}},
        {"rows whose cells were all emptied",
         "Nazwa;Adres;Telefon;Uwagi\r\nA;ul. 1;;\r\n;;;\r\n ; ;;\r\nB;;33;\r\n;;;\r\n",
         {{"A", "ul. 1", "", ""}, {"B", "", "33", ""}}},
        {"a name twice is kept twice",
         "Nazwa;Adres\r\nA;1\r\na;2\r\n",
         {{"A", "1", "", ""}, {"a", "2", "", ""}}},
        {"saved back by a spreadsheet in Windows-1250, without a byte order mark",
         "Nazwa;Adres\r\n\xAF"
         "AK;\xA3\xB9ki 2, \xA3\xF3"
         "d\x9F\r\n",
         {{"ŻAK", "Łąki 2, Łódź", "", ""}}},
        {"Polish letters in the header",
         "\xEF\xBB\xBF"
         "Nazwa;Adres\r\nŻAK;Łąki 2\r\n",
         {{"ŻAK", "Łąki 2", "", ""}}},
    };
    for (const Case& c : cases) {
        auto read = pharmacies::readPharmacyDetailsText(c.text);
        ASSERT_TRUE(read) << c.what << ": " << read.error().reason;
        EXPECT_EQ(rowsOf(*read), c.rows) << c.what;
    }
}

TEST(PharmacyDetailsText, RefusesAFaultyFileNamingItsRow) {
    struct Case {
        std::string text;
        std::string reason;  // UTF-8
    } cases[] = {
        {"Nazwa;Adres;Kod\r\n", "wiersz 1: nieznana kolumna nagłówka: Kod"},
        {"Nazwa;Adres;ADRES\r\n", "wiersz 1: kolumna nagłówka powtórzona: ADRES"},
        {"Adres;Telefon\r\nul. 1;22\r\n", "wiersz 1: nagłówek bez kolumny Nazwa"},
        {"Nazwa;Adres\r\nA;ul. 1\r\n;ul. 2\r\n", "wiersz 3: brak nazwy apteki"},
        {"Nazwa;Adres\r\nA;\"ul. 1\r\n", "wiersz 2: cudzysłów bez zamknięcia"},
        {"Nazwa;Adres\r\nA;\"ul. 1\r\nm. 2\"\r\n", "wiersz 2: podział wiersza wewnątrz pola"},
        {"Nazwa;Adres\r\nA;B\r\nC;5 €\r\n",
         "wiersz 3: znak o bajtach E2 82 AC nie ma odpowiednika w stronie kodowej 852"},
        {"\xEF\xBB\xBFNazwa;Adres\r\nA;\xB3\xF3"
         "dzka\r\n",
         "wiersz 2: bajt B3 nie należy do tekstu UTF-8"},
        {"Nazwa;Adres\r\nA;\xB3\x81\r\n", "wiersz 2: bajt B3 nie należy do tekstu UTF-8"},
        {"Nazwa;Adres\r\nA;ul. 1;22\r\n", "wiersz 2: więcej pól niż kolumn nagłówka"},
        {"Nazwa\r\nA\r\n\r\n\"B\r\n", "wiersz 4: cudzysłów bez zamknięcia"},
    };
    for (const Case& c : cases) {
        auto read = pharmacies::readPharmacyDetailsText(c.text);
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(text::cp852ToUtf8(read.error().reason), c.reason) << c.text;
    }
}

TEST(PharmacyDetailsTable, FindsANameWhateverItsLetterCase) {
    constexpr std::string_view kSmall = "apteka pod łabędziem"_cp;
    constexpr std::string_view kMixed = "Św. Łukasza"_cp;
    constexpr std::string_view kUpper = "ŚW. ŁUKASZA"_cp;
    PharmacyDetailsTable table = tableOf(kTable);
    const PharmacyDetails* found = table.find(kSmall);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->phone, "58 123 45 67");
    ASSERT_NE(table.find(kMixed), nullptr);
    EXPECT_TRUE(table.find(kUpper)->empty());
    EXPECT_EQ(table.find("APTEKA POD"), nullptr);
    EXPECT_EQ(table.find(""), nullptr);
}

TEST(PharmacyDetailsTable, SetsChangesAndRemovesARow) {
    PharmacyDetailsTable table;
    EXPECT_FALSE(table.set("A", {}));
    EXPECT_TRUE(table.set("Apteka", {"ul. 1", "", ""}));
    EXPECT_TRUE(table.set("B", {"", "22", ""}));
    EXPECT_FALSE(table.set("APTEKA", {"ul. 1", "", ""}));
    // A change keeps the name as the row writes it, and the row's place.
    EXPECT_TRUE(table.set("APTEKA", {"ul. 2", "33", "n"}));
    EXPECT_EQ(rowsOf(table), (Rows{{"Apteka", "ul. 2", "33", "n"}, {"B", "", "22", ""}}));
    EXPECT_TRUE(table.set("apteka", {}));
    EXPECT_EQ(rowsOf(table), (Rows{{"B", "", "22", ""}}));
}

TEST(PharmacyDetailsTable, ARenamedPharmacyTakesItsDetailsAlong) {
    struct Case {
        const char* what;
        Rows before;
        const char* from;
        const char* to;
        bool changed;
        Rows after;
    } cases[] = {
        {"to a new name",
         {{"A", "1", "", ""}, {"B", "2", "", ""}},
         "A",
         "C",
         true,
         {{"C", "1", "", ""}, {"B", "2", "", ""}}},
        {"onto a name with details of its own",
         {{"A", "1", "", ""}, {"B", "2", "", ""}},
         "B",
         "A",
         true,
         {{"A", "2", "", ""}}},
        {"a name without details", {{"A", "1", "", ""}}, "B", "C", false, {{"A", "1", "", ""}}},
        {"only the letter case", {{"A", "1", "", ""}}, "A", "a", false, {{"A", "1", "", ""}}},
        {"to a name whose row stays without the old one",
         {{"C", "3", "", ""}},
         "A",
         "C",
         false,
         {{"C", "3", "", ""}}},
    };
    for (const Case& c : cases) {
        PharmacyDetailsTable table = tableOf(c.before);
        EXPECT_EQ(table.rename(c.from, c.to), c.changed) << c.what;
        EXPECT_EQ(rowsOf(table), c.after) << c.what;
    }
}

class PharmacyDetailsFile : public testing::Test {
  protected:
    TempDir dir;
};

TEST_F(PharmacyDetailsFile, AMissingFileHasNoDetails) {
    auto load = pharmacies::LoadPharmacyDetails();
    ASSERT_TRUE(load) << load.error().reason;
    EXPECT_TRUE(load->empty());
}

TEST_F(PharmacyDetailsFile, SavesBesideTheListAndLeavesTheListAlone) {
    const std::string list = cp("APTEKA POD ŁABĘDZIEM\r\nZDROWIE\r\n");
    dir.write("lista.apt", list);
    ASSERT_TRUE(pharmacies::SavePharmacyDetails(tableOf(kTable)));
    EXPECT_EQ(dir.read("apteki.csv"), kTableFile);
    EXPECT_EQ(dir.read("lista.apt"), list);
    auto load = pharmacies::LoadPharmacyDetails();
    ASSERT_TRUE(load) << load.error().reason;
    EXPECT_EQ(rowsOf(*load), kTable);
    EXPECT_EQ(dir.read("lista.apt"), list);
}

// Python's csv module, which did not write the file, reads it as a spreadsheet would.
TEST_F(PharmacyDetailsFile, AnotherReaderSeesTheSameTable) {
    ASSERT_TRUE(pharmacies::SavePharmacyDetails(tableOf(kTable)));
    dir.write("check.py",
              "import csv\n"
              "rows=list(csv.reader(open('apteki.csv',encoding='utf-8-sig',newline=''),delimiter=';'))\n"
              "for r in rows: print('|'.join(r))\n");
    FILE* pipe = ::popen("python3 check.py", "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[512];
    for (std::size_t n = 0; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    EXPECT_EQ(::pclose(pipe), 0);
    std::string expected = "Nazwa|Adres|Telefon|Uwagi\n";
    for (const auto& row : kTable) expected += row[0] + "|" + row[1] + "|" + row[2] + "|" + row[3] + "\n";
    EXPECT_EQ(out, expected);
}

TEST_F(PharmacyDetailsFile, KeepsTheNameACopyFromADosDiskGaveIt) {
    dir.write("APTEKI.CSV", "Nazwa;Adres\r\nA;1\r\n");
    auto load = pharmacies::LoadPharmacyDetails();
    ASSERT_TRUE(load) << load.error().reason;
    ASSERT_TRUE(load->set("A", {"2", "", ""}));
    ASSERT_TRUE(pharmacies::SavePharmacyDetails(*load));
    EXPECT_FALSE(dir.exists("apteki.csv"));
    EXPECT_EQ(dir.read("APTEKI.CSV"), "\xEF\xBB\xBFNazwa;Adres;Telefon;Uwagi\r\nA;2;;\r\n");
}

TEST_F(PharmacyDetailsFile, AFileThatCannotBeReadIsAnErrorNamingIt) {
    dir.write("apteki.csv", "Nazwa;Kod\r\n");
    auto load = pharmacies::LoadPharmacyDetails();
    ASSERT_FALSE(load);
    EXPECT_EQ(text::cp852ToUtf8(load.error().reason), "apteki.csv, wiersz 1: nieznana kolumna nagłówka: Kod");
    std::filesystem::remove("apteki.csv");
    std::filesystem::create_directory("apteki.csv");
    load = pharmacies::LoadPharmacyDetails();
    ASSERT_FALSE(load);
    EXPECT_TRUE(load.error().reason.starts_with("apteki.csv: ")) << load.error().reason;
}

TEST_F(PharmacyDetailsFile, AReadOnlyFileIsNeverReplaced) {
    const std::string old = "Nazwa;Adres\r\nA;1\r\n";
    dir.write("apteki.csv", old);
    std::filesystem::permissions("apteki.csv", std::filesystem::perms(0444));
    auto load = pharmacies::LoadPharmacyDetails();
    ASSERT_TRUE(load) << load.error().reason;
    ASSERT_TRUE(load->set("A", {"2", "", ""}));
    sys::Status saved = pharmacies::SavePharmacyDetails(*load);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().reason, "apteki.csv: plik tylko do odczytu");
    EXPECT_EQ(dir.read("apteki.csv"), old);
    EXPECT_EQ(std::filesystem::status("apteki.csv").permissions(), std::filesystem::perms(0444));
}

TEST_F(PharmacyDetailsFile, IsReadFromAndWrittenToTheFolderGiven) {
    std::filesystem::create_directory("dane");
    ASSERT_TRUE(pharmacies::SavePharmacyDetails(tableOf({{"A", "1", "", ""}}), "dane"));
    EXPECT_TRUE(dir.exists("dane/apteki.csv"));
    EXPECT_FALSE(dir.exists("apteki.csv"));
    auto load = pharmacies::LoadPharmacyDetails("dane");
    ASSERT_TRUE(load) << load.error().reason;
    EXPECT_EQ(rowsOf(*load), (Rows{{"A", "1", "", ""}}));
}

}  // namespace
