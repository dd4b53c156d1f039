#include "schedule/details_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "schedule/csv_import.h"
#include "shared/program_state.h"
#include "text/cp852.h"

namespace schedule {
namespace {

// One pharmacy as a table gave it, in UTF-8; "-" for a detail the table did not give.
struct Expected {
    std::string name, address, phone, note;
};

std::string shownDetail(const std::optional<std::string>& detail) {
    return detail ? text::cp852ToUtf8(*detail) : "-";
}

std::vector<Expected> shown(const std::vector<TableDetails>& rows) {
    std::vector<Expected> out;
    for (const TableDetails& row : rows)
        out.push_back({text::cp852ToUtf8(row.name), shownDetail(row.given.address),
                       shownDetail(row.given.phone), shownDetail(row.given.note)});
    return out;
}

bool operator==(const Expected& a, const Expected& b) {
    return a.name == b.name && a.address == b.address && a.phone == b.phone && a.note == b.note;
}

std::ostream& operator<<(std::ostream& out, const Expected& e) {
    return out << e.name << "|" << e.address << "|" << e.phone << "|" << e.note;
}

TEST(DetailsTable, ReadsACountysTableOfPharmacies) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<Expected> pharmacies;
        std::vector<std::string> ignored;
    } cases[] = {
        {"the details file's own columns",
         "\xEF\xBB\xBFNazwa;Adres;Telefon;Uwagi\r\nApteka pod Łabędziem;ul. Długa 5;58 123;8-20\r\n",
         {{"APTEKA POD ŁABĘDZIEM", "ul. Długa 5", "58 123", "8-20"}},
         {}},
        {"any order and letter case, commas, other columns left out",
         "Lp.,TELEFON,nazwa,Godziny\n1,58 111,Zdrowie,8-20\n2,,Nowa,\n",
         {{"ZDROWIE", "-", "58 111", "-"}, {"NOWA", "-", "-", "-"}},
         {"Lp.", "Godziny"}},
        {"the name and address split at the first comma",
         "Nazwa i adres apteki;Telefon\n\"Apteka Zdrowie, ul. Krótka 2, 80-001 Gdańsk\";58 111\n"
         "Apteka Nowa;22\n",
         {{"APTEKA ZDROWIE", "ul. Krótka 2, 80-001 Gdańsk", "58 111", "-"}, {"APTEKA NOWA", "-", "22", "-"}},
         {}},
        {"a wrapped cell is one line; blank rows and rows of other columns only are no pharmacies",
         "Nazwa\tAdres\tPrzypis\n\nA\t\"ul. Długa 5\n80-001 Gdańsk\"\t\n\t\tstan na 1 stycznia\n",
         {{"A", "ul. Długa 5 80-001 Gdańsk", "-", "-"}},
         {"Przypis"}},
        {"Windows-1250",
         "Nazwa;Adres\r\n\xA3\xB9ka;\xAF\xF3\xB3ta 1\r\n",
         {{"ŁĄKA", "Żółta 1", "-", "-"}},
         {}},
        {"a name again is one pharmacy with the details of all its rows",
         "Nazwa;Telefon;Adres\nA;1;\na;1;\nB;;\nB;2;\nb;;ul. 3\n",
         {{"A", "-", "1", "-"}, {"B", "ul. 3", "2", "-"}},
         {}},
    };
    for (const Case& c : cases) {
        auto read = readCsvDetails(c.file);
        ASSERT_TRUE(read) << c.what << ": " << text::cp852ToUtf8(read.error().reason);
        EXPECT_EQ(shown(read->pharmacies), c.pharmacies) << c.what;
        std::vector<std::string> ignored;
        for (const std::string& cell : read->ignored) ignored.push_back(text::cp852ToUtf8(cell));
        EXPECT_EQ(ignored, c.ignored) << c.what;
    }
}

TEST(DetailsTable, RefusesTheWholeFileAtItsFirstFaultyRow) {
    const std::string fortyOne(41, 'A');
    struct Case {
        std::string file;
        std::string reason;  // UTF-8
    } cases[] = {
        {"Apteka;Adres\nA;1\n", "wiersz 1: nagłówek bez kolumny Nazwa (albo Nazwa i adres apteki)"},
        {"Nazwa;Telefon;telefon\n", "wiersz 1: kolumna nagłówka powtórzona: telefon"},
        {"Nazwa;Nazwa i adres apteki\n", "wiersz 1: kolumna nagłówka powtórzona: Nazwa i adres apteki"},
        {"Nazwa i adres apteki;Adres\n", "wiersz 1: kolumna nagłówka powtórzona: Adres"},
        {"Nazwa;Telefon\nA;1\n;2\n", "wiersz 3: dane apteki bez nazwy"},
        {"Nazwa;Telefon\nA;1\nB;2\na;3\n", "wiersz 4: apteka A jest już w wierszu 2 z innymi danymi"},
        {"Nazwa\n" + fortyOne + "\n",
         "wiersz 2: nazwa apteki dłuższa niż 40 znaków: " + std::string(41, 'A')},
        {"Nazwa;Telefon\nA;" + std::string(21, '1') + "\n",
         "wiersz 2: telefon dłuższy niż 20 znaków: " + std::string(21, '1')},
        {"Nazwa;Adres\nA;" + std::string(61, 'x') + "\n",
         "wiersz 2: adres dłuższy niż 60 znaków: " + std::string(60, 'x') + "..."},
        {"Nazwa;Uwagi\nA;" + std::string(61, 'x') + "\n",
         "wiersz 2: uwagi dłuższe niż 60 znaków: " + std::string(60, 'x') + "..."},
        {"Nazwa;Adres\n", "plik zawiera tylko nagłówek, żadnej apteki"},
        {"Nazwa;Adres\nA;5 €\n",
         "wiersz 2: znak o bajtach E2 82 AC nie ma odpowiednika w stronie kodowej 852"},
        {"", "plik jest pusty"},
    };
    for (const Case& c : cases) {
        auto read = readCsvDetails(c.file);
        ASSERT_FALSE(read) << c.file;
        EXPECT_EQ(text::cp852ToUtf8(read.error().reason), c.reason) << c.file;
    }
}

// A county's roster that lists the pharmacy on duty with its address and phone fills both at once.
TEST(DutyTableDetails, TheRostersTableGivesTheDetailsOfThePharmacyOnDuty) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> lines;  // line 1 of each duty, in date order
        std::vector<Expected> details;
    } cases[] = {
        {"date, name, address, phone",
         "Data;Nazwa;Adres;Telefon\n04.01.2027;Apteka Nowa;ul. Nowa 1;22 333\n05.01.2027;Zdrowie;;58 999\n"
         "06.01.2027;Apteka Nowa;ul. Nowa 1;22 333\n",
         {"APTEKA NOWA", "ZDROWIE", "APTEKA NOWA"},
         {{"APTEKA NOWA", "ul. Nowa 1", "22 333", "-"}, {"ZDROWIE", "-", "58 999", "-"}}},
        {"the name and address in one column",
         "Dzień;Nazwa i adres apteki;Uwagi\n4.1.2027;\"Nowa, ul. Nowa 1\";8-20\n",
         {"NOWA"},
         {{"NOWA", "ul. Nowa 1", "-", "8-20"}}},
        {"Nazwa alone is one more name of Apteka, and gives no details",
         "Data;Nazwa\n4.1.2027;Nowa\n",
         {"NOWA"},
         {}},
        {"a county's numbering and weekday columns are passed over",
         "Lp.;Data;Dzień tygodnia;Nazwa;Telefon\n1;4.1.2027;poniedziałek;Nowa;22 333\n"
         "2;5.1.2027;wtorek;Zdrowie;58 999\n",
         {"NOWA", "ZDROWIE"},
         {{"NOWA", "-", "22 333", "-"}, {"ZDROWIE", "-", "58 999", "-"}}},
        {"a duty without a pharmacy has no details",
         "Data;Linia 1;Apteka;Telefon\n4.1.2027;NOCNA;;\n",
         {"NOCNA"},
         {}},
    };
    for (const Case& c : cases) {
        auto read = readCsvDuties(c.file, shared::kModeOneLine);
        ASSERT_TRUE(read) << c.what << ": " << text::cp852ToUtf8(read.error().reason);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < read->duties.count(); ++i)
            lines.push_back(text::cp852ToUtf8(read->duties.record(i).line(0).text()));
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(shown(read->details), c.details) << c.what;
    }
}

TEST(DutyTableDetails, RefusesDetailsThatBelongToNoOnePharmacy) {
    struct Case {
        std::string file;
        std::string reason;  // UTF-8
    } cases[] = {
        {"Data;Apteka;Apteka;Telefon\n4.1.2027;A;B;1\n",
         "wiersz 1: kolumny Adres, Telefon i Uwagi wymagają dokładnie jednej kolumny apteki"},
        {"Data;Linia 1;Adres\n4.1.2027;A;ul. 1\n",
         "wiersz 1: kolumny Adres, Telefon i Uwagi wymagają dokładnie jednej kolumny apteki"},
        {"Data;Nazwa i adres apteki;Adres\n", "wiersz 1: kolumna nagłówka powtórzona: Adres"},
        {"Data;Nazwa;Telefon\n4.1.2027;;22\n", "wiersz 2: dane apteki bez nazwy"},
        {"Data;Nazwa;Telefon\n4.1.2027;A;22\n5.1.2027;A;33\n",
         "wiersz 3: apteka A jest już w wierszu 2 z innymi danymi"},
        {"Data;Nazwa;Telefon\n4.1.2027;A;" + std::string(21, '1') + "\n",
         "wiersz 2: telefon dłuższy niż 20 znaków: " + std::string(21, '1')},
    };
    for (const Case& c : cases) {
        auto read = readCsvDuties(c.file, shared::kModeOneLine);
        ASSERT_FALSE(read) << c.file;
        EXPECT_EQ(text::cp852ToUtf8(read.error().reason), c.reason) << c.file;
    }
}

}  // namespace
}  // namespace schedule
