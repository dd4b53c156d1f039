#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "grafik/exit_codes.h"
#include "schedule_fixture.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace {

using schedule_test::record;
using schedule_test::runTool;
using schedule_test::ToolRun;

const std::string kHeader = "\xEF\xBB\xBFNazwa;Adres;Telefon;Uwagi\r\n";

std::string cp(std::string_view utf8) {
    return text::utf8ToCp852(utf8);
}

class GrafikPharmaciesTest : public testing::Test {
  protected:
    GrafikPharmaciesTest() { dir.write("apteka.ini", "Port COM=1\r\nTryb=2\r\n"); }
    testing_support::TempDir dir;
    // A list as a hand-made file may hold it: not sorted, no CR LF after the last name.
    const std::string list = "ZDROWIE\r\n" + cp("APTEKA POD ŁABĘDZIEM");
};

TEST_F(GrafikPharmaciesTest, ShowListsTheNamesWithTheirDetailsAndRowsOfNamesNoLongerListed) {
    dir.write("lista.apt", list);
    dir.write("apteki.csv", kHeader + "apteka pod łabędziem;ul. Długa 5;58 123;8-20\r\nSTARA;Rynek 1;;\r\n");
    const ToolRun r = runTool({"apteki", "pokaz"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out,
              "APTEKA POD ŁABĘDZIEM | ul. Długa 5 | 58 123 | 8-20\n"
              "ZDROWIE  (brak adresu i telefonu)\n"
              "spoza listy aptek: STARA | Rynek 1 |  | \n");
    EXPECT_EQ(dir.read("lista.apt"), list);
}

TEST_F(GrafikPharmaciesTest, AddMakesANewFoldersListAndSetsOnlyTheDetailsGiven) {
    ToolRun r = runTool(
        {"apteki", "dodaj", "Apteka pod Łabędziem", "--adres", "ul. Długa 5; Gdańsk", "--telefon", "58 123"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out, "APTEKA POD ŁABĘDZIEM: dopisana do listy aptek, dane zmienione.\n");
    EXPECT_EQ(dir.read("lista.apt"), cp("APTEKA POD ŁABĘDZIEM") + "\r\n");
    EXPECT_EQ(dir.read("apteki.csv"), kHeader + "APTEKA POD ŁABĘDZIEM;\"ul. Długa 5; Gdańsk\";58 123;\r\n");

    // A name already listed: the list file keeps its bytes; the note is added, the rest stays.
    dir.write("lista.apt", list);
    r = runTool({"apteki", "dodaj", "apteka pod łabędziem", "--uwagi", "pn.-pt. 8-20"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out, "APTEKA POD ŁABĘDZIEM: już jest na liście aptek, dane zmienione.\n");
    EXPECT_EQ(dir.read("lista.apt"), list);
    EXPECT_EQ(dir.read("apteki.csv"),
              kHeader + "APTEKA POD ŁABĘDZIEM;\"ul. Długa 5; Gdańsk\";58 123;pn.-pt. 8-20\r\n");

    // An empty text clears a detail; --proba only says what would be done.
    const std::string before = dir.read("apteki.csv");
    r = runTool({"apteki", "dodaj", "ZDROWIE", "--telefon", "", "--proba"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out, "ZDROWIE: już jest na liście aptek, dane bez zmian.\nPróba: niczego nie zapisano.\n");
    r = runTool({"apteki", "dodaj", "APTEKA POD ŁABĘDZIEM", "--telefon", ""});
    EXPECT_EQ(dir.read("apteki.csv"),
              kHeader + "APTEKA POD ŁABĘDZIEM;\"ul. Długa 5; Gdańsk\";;pn.-pt. 8-20\r\n");
    EXPECT_EQ(dir.read("lista.apt"), list);
}

TEST_F(GrafikPharmaciesTest, AddFindsANameAlreadyListedAsTheListHoldsIt) {
    // The own-duty marker never compares equal in the list, and blanks round a typed name mean the same name.
    const std::string withMarker = cp("DYŻUR WŁASNY") + "\r\n" + list;
    dir.write("lista.apt", withMarker);
    dir.write("apteki.csv", kHeader + "DYŻUR WŁASNY;Rynek 1;;\r\n");
    struct Case {
        std::string name;
        int code;
        std::string out;
        std::string err;
    } cases[] = {
        {"dyżur własny", grafik::kExitOk, "DYŻUR WŁASNY: już jest na liście aptek, dane bez zmian.\n", ""},
        {"  zdrowie\t", grafik::kExitOk, "ZDROWIE: już jest na liście aptek, dane bez zmian.\n", ""},
        {"   ", grafik::kExitUsage, "", "dyzury-grafik: pusta nazwa apteki\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = runTool({"apteki", "dodaj", c.name});
        EXPECT_EQ(r.code, c.code) << c.name << " " << r.err;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(dir.read("lista.apt"), withMarker) << c.name;
    }
    const ToolRun r = runTool({"apteki", "pokaz"});
    EXPECT_EQ(r.out,
              "DYŻUR WŁASNY | Rynek 1 |  | \n"
              "APTEKA POD ŁABĘDZIEM  (brak adresu i telefonu)\n"
              "ZDROWIE  (brak adresu i telefonu)\n");
}

TEST_F(GrafikPharmaciesTest, ImportTakesACountysTableIntoTheListAndTheDetails) {
    dir.write("lista.apt", list);
    dir.write("apteki.csv", kHeader + "ZDROWIE;;58 000;czynne 8-20\r\nSTARA;Rynek 1;;\r\n");
    dir.write("powiat.csv",
              "Lp.;Nazwa i adres apteki;Telefon\r\n"
              "1;\"Zdrowie, ul. Krótka 2, 80-001 Gdańsk\";58 111\r\n"
              "2;Apteka Nowa, ul. Nowa 1;\r\n");
    ToolRun r = runTool({"apteki", "import", "powiat.csv", "--proba"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out,
              "pominięte kolumny: Lp.\n"
              "Aptek w pliku: 2, dopisanych do listy: 1, ze zmienionymi danymi: 2.\n"
              "Próba: niczego nie zapisano.\n");
    EXPECT_EQ(dir.read("lista.apt"), list);

    r = runTool({"apteki", "import", "powiat.csv"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(dir.read("lista.apt"), "APTEKA NOWA\r\n" + cp("APTEKA POD ŁABĘDZIEM") + "\r\nZDROWIE\r\n");
    // The note the table does not give stays; a row for a name off the list stays.
    EXPECT_EQ(dir.read("apteki.csv"), kHeader +
                                          "ZDROWIE;ul. Krótka 2, 80-001 Gdańsk;58 111;czynne 8-20\r\n"
                                          "STARA;Rynek 1;;\r\n"
                                          "APTEKA NOWA;ul. Nowa 1;;\r\n");

    // The same table again changes nothing, and writes no file.
    const auto listTime = std::filesystem::last_write_time("lista.apt");
    r = runTool({"apteki", "import", "powiat.csv"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(
        r.out,
        "pominięte kolumny: Lp.\nAptek w pliku: 2, dopisanych do listy: 0, ze zmienionymi danymi: 0.\n");
    EXPECT_EQ(std::filesystem::last_write_time("lista.apt"), listTime);
}

TEST_F(GrafikPharmaciesTest, AFaultChangesNothingAndGivesItsCodeAndOneLine) {
    dir.write("lista.apt", list);
    const std::string details = kHeader + "ZDROWIE;;58 000;\r\n";
    dir.write("apteki.csv", details);
    dir.write("zly.csv", "Nazwa;Telefon\r\nNowa;1\r\nZdrowie;2\r\n;3\r\n");
    dir.write("dluga.csv", "Nazwa\r\n" + std::string(41, 'A') + "\r\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{"apteki", "import", "zly.csv"},
         grafik::kExitBadInput,
         "dyzury-grafik: zly.csv, wiersz 4: dane apteki bez nazwy; niczego nie zmieniono\n"},
        {{"apteki", "import", "brak.csv"}, grafik::kExitUnreadable, ""},
        {{"apteki", "dodaj", std::string(41, 'A')},
         grafik::kExitUsage,
         "dyzury-grafik: nazwa apteki ma najwyżej 40 znaków\n"},
        {{"apteki", "dodaj", "A", "--telefon", std::string(21, '1')},
         grafik::kExitUsage,
         "dyzury-grafik: --telefon ma najwyżej 20 znaków\n"},
        {{"apteki", "dodaj", "A", "--adres", "5 €"},
         grafik::kExitUsage,
         "dyzury-grafik: --adres 5 €: znak, którego nie ma w stronie kodowej 852\n"},
        {{"apteki", "dodaj"}, grafik::kExitUsage, "dyzury-grafik: apteki dodaj wymaga nazwy apteki\n"},
        {{"apteki", "usun", "A"}, grafik::kExitUsage, ""},
        {{"apteki", "pokaz", "--telefon", "1"}, grafik::kExitUsage, ""},
        {{"apteki", "import", "zly.csv", "--adres", "x"}, grafik::kExitUsage, ""},
    };
    for (const Case& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[1] << " " << r.err;
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err);
        }
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(dir.read("lista.apt"), list);
        EXPECT_EQ(dir.read("apteki.csv"), details);
    }
}

TEST_F(GrafikPharmaciesTest, AReadOnlyFileChangesNeitherFileAndNothingIsReportedAsDone) {
    dir.write("lista.apt", list);
    dir.write("apteki.csv", kHeader);
    dir.write("powiat.csv", "Nazwa;Telefon\r\nNowa;1\r\n");
    dir.write("grafik.csv", "Data;Nazwa;Telefon\r\n4.1.2027;Nowa;1\r\n");
    struct Case {
        const char* readOnly;
        std::vector<std::string> args;
    } cases[] = {
        {"lista.apt", {"apteki", "dodaj", "NOWA"}},
        {"apteki.csv", {"apteki", "dodaj", "ZDROWIE", "--telefon", "1"}},
        {"lista.apt", {"apteki", "import", "powiat.csv"}},
        {"apteki.csv", {"apteki", "import", "powiat.csv"}},
        // The roster's import with details: the roster is not written either.
        {"apteki.csv", {"import", "grafik.csv"}},
    };
    for (const Case& c : cases) {
        std::filesystem::permissions(c.readOnly, std::filesystem::perms(0444));
        const ToolRun r = runTool(c.args);
        std::filesystem::permissions(c.readOnly, std::filesystem::perms(0644));
        EXPECT_EQ(r.code, grafik::kExitWriteFailed) << c.readOnly << " " << c.args[1];
        EXPECT_EQ(r.out, "") << c.readOnly << " " << c.args[1];
        EXPECT_NE(r.err.find("plik tylko do odczytu"), std::string::npos) << r.err;
        EXPECT_EQ(dir.read("lista.apt"), list);
        EXPECT_EQ(dir.read("apteki.csv"), kHeader);
        EXPECT_FALSE(dir.exists("dyzury.dyz"));
    }
}

TEST_F(GrafikPharmaciesTest, ADetailsFileThatCannotBeReadIsNeverReplaced) {
    dir.write("lista.apt", list);
    const std::string details = "Nazwa;Kod\r\nZDROWIE;1\r\n";
    dir.write("apteki.csv", details);
    dir.write("powiat.csv", "Nazwa;Telefon\r\nNowa;1\r\n");
    dir.write("dyzury.dyz", "");
    dir.write("grafik.csv", "Data;Nazwa;Telefon\r\n4.1.2027;Nowa;1\r\n");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"apteki", "pokaz"},
                                                 {"apteki", "dodaj", "NOWA"},
                                                 {"apteki", "import", "powiat.csv"},
                                                 {"import", "grafik.csv"}}) {
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.code, grafik::kExitUnreadable) << args[0] << " " << r.err;
        EXPECT_NE(r.err.find("apteki.csv, wiersz 1: nieznana kolumna nagłówka: Kod"), std::string::npos)
            << r.err;
        EXPECT_EQ(dir.read("apteki.csv"), details);
        EXPECT_EQ(dir.read("lista.apt"), list);
        EXPECT_EQ(dir.read("dyzury.dyz"), "") << "the roster is not touched either";
    }
}

TEST_F(GrafikPharmaciesTest, TheRostersImportFillsTheRosterAndTheDetailsInOneStep) {
    dir.write("lista.apt", list);
    dir.write("apteki.csv", kHeader + "ZDROWIE;ul. Krótka 2;;czynne 8-20\r\n");
    dir.write("grafik.csv",
              "Data;Nazwa;Adres;Telefon\r\n04.01.2027;Apteka Nowa;ul. Nowa 1;22 "
              "333\r\n05.01.2027;Zdrowie;;58 999\r\n");
    ToolRun r = runTool({"import", "grafik.csv", "--proba"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_NE(r.out.find("Aptek z danymi w pliku: 2, zmieniłyby się dane: 2.\n"), std::string::npos) << r.out;
    EXPECT_FALSE(dir.exists("dyzury.dyz"));
    EXPECT_EQ(dir.read("apteki.csv"), kHeader + "ZDROWIE;ul. Krótka 2;;czynne 8-20\r\n");

    r = runTool({"import", "grafik.csv"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(dir.read("dyzury.dyz"), record(4, 1, 2027, {"APTEKA NOWA"}) + record(5, 1, 2027, {"ZDROWIE"}));
    EXPECT_EQ(dir.read("apteki.csv"),
              kHeader + "ZDROWIE;ul. Krótka 2;58 999;czynne 8-20\r\nAPTEKA NOWA;ul. Nowa 1;22 333;\r\n");
    EXPECT_EQ(dir.read("lista.apt"), list) << "the roster's import never writes the list";

    // Dates in conflict stop both.
    dir.write("inny.csv", "Data;Nazwa;Telefon\r\n04.01.2027;Inna;1\r\n");
    r = runTool({"import", "inny.csv"});
    EXPECT_EQ(r.code, grafik::kExitConflicts) << r.err;
    EXPECT_EQ(dir.read("apteki.csv"),
              kHeader + "ZDROWIE;ul. Krótka 2;58 999;czynne 8-20\r\nAPTEKA NOWA;ul. Nowa 1;22 333;\r\n");
}

}  // namespace
