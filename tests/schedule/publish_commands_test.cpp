// dyzury-grafik's printed and published forms, read back by pdftotext and Python's icalendar.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "grafik/exit_codes.h"
#include "schedule_fixture.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"
#include "sys/directory_lock.h"
#include "sys/file_faults.h"
#include "text/cp852.h"

namespace schedule_test {
namespace {

using namespace text::literals;

// The order is the order of turns: the fixture and pharmacyOn() both index this array modulo 6, so
// a change in its length must reach both. The names are kept as source text, to compare with what
// the readers print, and converted to CP852 only for the roster.
const char* const kPharmacies[] = {"APTEKA POD ORŁEM", "APTEKA ŻÓŁTA", "APTEKA ŚW. ŁUKASZA",
                                   "APTEKA GĘŚ",       "APTEKA NR 5",  "APTEKA CENTRALNA"};

// What a reader program printed.
std::string readerOutput(const std::string& command) {
    std::string out;
    // Error output is merged in, so when a reader is missing or fails, its complaint appears in
    // the text that the failed check prints. If the pipe cannot be opened, the result is empty.
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> buffer;
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
        ::pclose(pipe);
    }
    return out;
}

// Day and month are padded to two digits as in the tool's output, so 1 March 2027 gives
// 01.03.2027.
std::string dateText(int d, int m, int y) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", d, m, y);
    return buffer;
}

// A data directory with a year's daily rotation over six pharmacies, 1 January to 31 December 2027.
class PublishCommandsTest : public testing::Test {
  protected:
    PublishCommandsTest() {
        dir.write("apteka.ini", "Port COM=1\r\nTryb=2\r\n");
        // One record a day with n running on across the months, so the turn does not start again
        // on the first of a month. A test that needs other duties overwrites the file.
        std::string roster;
        int n = 0;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= daysIn(m); ++d)
                roster += record(d, m, 2027, {text::utf8ToCp852(kPharmacies[n++ % 6])});
        dir.write("dyzury.dyz", roster);
    }
    // February always has 28 days here, which is right for 2027, the only year the roster covers.
    static int daysIn(int m) { return m == 2 ? 28 : (m == 4 || m == 6 || m == 9 || m == 11) ? 30 : 31; }
    // The pharmacy on duty on a day of 2027.
    static std::string pharmacyOn(int d, int m) {
        // Counts the days before the date and takes the same turn as the constructor. For 15 March
        // that is 31 + 28 + 15 - 1 = 73, and 73 % 6 = 1, APTEKA ŻÓŁTA.
        int n = 0;
        for (int i = 1; i < m; ++i) n += daysIn(i);
        return kPharmacies[(n + d - 1) % 6];
    }
    std::string pdfText(const std::string& name) {
        // -layout keeps a table row on one line, which the row patterns below need, and the final
        // dash sends the text to standard output.
        return readerOutput("pdftotext -layout '" + dir.path() + "/" + name + "' -");
    }
    testing_support::TempDir dir;
};

// pdftotext's text with every blank and line end left out: a notice wraps its large lines where it must.
std::string unwrapped(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == ' '; }),
               text.end());
    return text;
}

std::string unwrapped(const char* text) {
    return unwrapped(std::string(text));
}

// The notice shows each pharmacy's address and phone from apteki.csv and the duty's hours from apteka.ini,
// and says on standard error, once it is saved, which pharmacies have none.
TEST_F(PublishCommandsTest, TheDoorNoticeNamesTheDutyOfTheDayWithItsDetailsAndTheNextOnes) {
    static constexpr std::string_view kSettings =
        "Port COM=1\r\nTryb=2\r\nZmiana dyżuru=8:00\r\nGodziny dyżuru=20:00-8:00\r\n"_cp;
    dir.write("apteka.ini", kSettings);
    dir.write("apteki.csv",
              "\xEF\xBB\xBFNazwa;Adres;Telefon;Uwagi\r\n"
              "APTEKA ŻÓŁTA;ul. Źródlana 5;12 345 67 89;\r\n"
              "APTEKA ŚW. ŁUKASZA;os. Złote 1;;\r\n");
    ASSERT_EQ(pharmacyOn(15, 3), "APTEKA ŻÓŁTA");
    const ToolRun r = runTool({"ogloszenie", "--dzien", "15.03.2027", "d.pdf"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out, "Zapisano ogłoszenie o dyżurze w dniu 15.03.2027 do pliku d.pdf.\n");
    const std::string text = unwrapped(pdfText("d.pdf"));
    for (const char* expected :
         {"APTEKA DYŻURUJĄCA", "poniedziałek, 15 marca 2027", "APTEKA ŻÓŁTA", "ul. Źródlana 5",
          "tel. 12 345 67 89", "Godziny dyżuru: 20:00-8:00", "Następne dyżury", "wtorek, 16 marca 2027",
          "APTEKA ŚW. ŁUKASZA, os. Złote 1", "środa, 17 marca 2027", "APTEKA GĘŚ", "czwartek, 18 marca 2027"})
        EXPECT_NE(text.find(unwrapped(expected)), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find(unwrapped("niedziela, 14 marca")), std::string::npos) << text;
    // One line each, in the notice's order, for those shown with no address or no phone.
    EXPECT_EQ(
        r.err.find("dyzury-grafik: uwaga: brak telefonu apteki APTEKA ŚW. ŁUKASZA w pliku apteki.csv\n"
                   "dyzury-grafik: uwaga: brak adresu i telefonu apteki APTEKA GĘŚ w pliku apteki.csv\n"),
        0u)
        << r.err;
    EXPECT_EQ(r.err.find("ŻÓŁTA"), std::string::npos) << r.err;
}

TEST_F(PublishCommandsTest, AnOwnDutysNoticeShowsTheOwnDutyText) {
    dir.write("dyzury.dyz", record(1, 3, 2027, {"DYŻUR WŁASNY"_cp}) + record(8, 3, 2027, {"APTEKA B"}));
    dir.write("wlasne.apt",
              "APTEKA \x9D"
              "ABĘDŹ\r\nUL. RYNEK 1\r\n\r\n\r\n");
    const ToolRun r = runTool({"ogloszenie", "--dzien", "3.3.2027", "w.pdf"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    const std::string text = unwrapped(pdfText("w.pdf"));
    EXPECT_NE(text.find("UL.RYNEK1"), std::string::npos) << text;
    EXPECT_NE(text.find(unwrapped("od poniedziałku 1 marca do niedzieli 7 marca 2027")), std::string::npos)
        << text;
    EXPECT_EQ(text.find("DYŻUR WŁASNY"), std::string::npos) << text;
}

TEST_F(PublishCommandsTest, OwnDutiesArePublishedWithTheOwnDutyText) {
    dir.write("dyzury.dyz", record(1, 3, 2027, {"DYŻUR WŁASNY"_cp}) + record(8, 3, 2027, {"APTEKA B"}));
    dir.write("wlasne.apt", "APTEKA CENTRALNA\r\nRYNEK 1\r\n\r\n\r\n");
    ASSERT_EQ(runTool({"eksport", "m.pdf", "--miesiac", "3.2027"}).code, grafik::kExitOk);
    const std::string text = pdfText("m.pdf");
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(01\.03\.2027\s+poniedziałek\s+APTEKA CENTRALNA)")))
        << text;
    EXPECT_EQ(text.find("DYŻUR WŁASNY"), std::string::npos) << text;
    const ToolRun own = runTool({"eksport", "w.ics", "--apteka", "DYŻUR WŁASNY"});
    ASSERT_EQ(own.code, grafik::kExitOk) << own.err;
    EXPECT_EQ(own.out, "Zapisano 1 dyżur apteki DYŻUR WŁASNY do pliku w.ics.\n");
    EXPECT_NE(dir.read("w.ics").find("SUMMARY:Dyżur: APTEKA CENTRALNA\r\nDESCRIPTION:RYNEK 1"),
              std::string::npos)
        << dir.read("w.ics");
}

// A weekly roster's last duty lasts a week in every output that shows an end, each read by its own
// reader: the listing, the spreadsheet, the calendar, the door notice and the printed schedule; after
// that week no duty is in force for a door notice.
TEST_F(PublishCommandsTest, TheLastDutyEndsOnTheSameDayInEveryOutput) {
    dir.write("dyzury.dyz", record(1, 3, 2027, {"APTEKA A"}) + record(8, 3, 2027, {"APTEKA B"}) +
                                record(31, 4, 2027, {"APTEKA BEZ DATY"}) + record(15, 3, 2027, {"APTEKA C"}));
    ToolRun r = runTool({"pokaz", "--od", "15.3.2027", "--do", "15.3.2027"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out, "15.03.2027  21.03.2027  APTEKA C\n");

    ASSERT_EQ(runTool({"eksport", "k.csv"}).code, grafik::kExitOk);
    const std::string rows = readerOutput(
        "python3 -c \"import csv; [print('|'.join(r)) for r in csv.reader(open('k.csv', "
        "encoding='utf-8-sig', newline=''), delimiter=';')]\"");
    EXPECT_NE(rows.find("08.03.2027|14.03.2027|APTEKA B"), std::string::npos) << rows;
    EXPECT_NE(rows.find("15.03.2027|21.03.2027|APTEKA C"), std::string::npos) << rows;
    // 31 April sorts after the others but is no day: it has no end and ends nothing.
    EXPECT_NE(rows.find("31.04.2027||APTEKA BEZ DATY"), std::string::npos) << rows;

    ASSERT_EQ(runTool({"eksport", "k.ics"}).code, grafik::kExitOk);
    dir.write("read.py",
              "import sys, icalendar\n"
              "for x in icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read()).walk('VEVENT'):\n"
              "    print(x.decoded('DTSTART'), x.decoded('DTEND'), x['SUMMARY'])\n");
    EXPECT_EQ(readerOutput(std::string(DYZURY_DEBIAN_PYTHON) + " read.py k.ics"),
              "2027-03-01 2027-03-08 Dyżur: APTEKA A\n"
              "2027-03-08 2027-03-15 Dyżur: APTEKA B\n"
              "2027-03-15 2027-03-22 Dyżur: APTEKA C\n");

    r = runTool({"ogloszenie", "--dzien", "21.3.2027", "d.pdf"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out, "Zapisano ogłoszenie o dyżurze od 15.03.2027 do 21.03.2027 do pliku d.pdf.\n");
    EXPECT_NE(
        unwrapped(pdfText("d.pdf")).find(unwrapped("od poniedziałku 15 marca do niedzieli 21 marca 2027")),
        std::string::npos)
        << pdfText("d.pdf");
    // Past the roster's end a notice would name a pharmacy no longer on duty: refused with the roster's end.
    r = runTool({"ogloszenie", "--dzien", "22.3.2027", "e.pdf"});
    EXPECT_EQ(r.code, grafik::kExitNoDuty);
    EXPECT_EQ(
        r.err,
        "dyzury-grafik: lista dyżurów skończyła się 21.03.2027: brak dyżuru w mocy, pilnie dopisz następne "
        "dyżury\n");
    EXPECT_FALSE(std::filesystem::exists("e.pdf"));
    // So is a web page that starts past it; one that starts within the roster is made.
    r = runTool({"eksport", "p.html", "--miesiac", "4.2027"});
    EXPECT_EQ(r.code, grafik::kExitNoDuty);
    EXPECT_NE(r.err.find("lista dyżurów skończyła się 21.03.2027"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists("p.html"));

    r = runTool({"eksport", "m.pdf", "--miesiac", "3.2027"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    const std::string month = pdfText("m.pdf");
    EXPECT_TRUE(std::regex_search(month, std::regex(R"(21\.03\.2027\s+niedziela\s+APTEKA C)"))) << month;
    EXPECT_FALSE(std::regex_search(month, std::regex(R"(22\.03\.2027\s+poniedziałek\s+APTEKA)"))) << month;
    // The whole roster's schedule ends with the last duty's week.
    r = runTool({"eksport", "w.html"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out, "Zapisano grafik od 01.03.2027 do 21.03.2027 (21 dni) do pliku w.html.\n");
}

// Without --dzien the notice is for the day whose duty is in force now: before the change hour of
// apteka.ini, the previous day's.
TEST_F(PublishCommandsTest, TheNoticeOfNowFollowsTheChangeHour) {
    testing_support::TestClock clock({2027, 3, 16});
    testing_support::ClockGuard guard(clock);
    struct Moment {
        const char* settings;
        int hour;
        const char* said;
    } moments[] = {
        {"Port COM=1\r\nTryb=2\r\n", 3, "w dniu 15.03.2027"},
        {"Port COM=1\r\nTryb=2\r\n", 8, "w dniu 16.03.2027"},
        {"Port COM=1\r\nTryb=2\r\nZmiana dy\xBEuru=20:00\r\n", 19, "w dniu 15.03.2027"},
        {"Port COM=1\r\nTryb=2\r\nZmiana dy\xBEuru=20:00\r\n", 20, "w dniu 16.03.2027"},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.said);
        dir.write("apteka.ini", m.settings);
        clock.hour = m.hour;
        const ToolRun r = runTool({"ogloszenie", "n.pdf"});
        ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
        EXPECT_EQ(r.out, std::string("Zapisano ogłoszenie o dyżurze ") + m.said + " do pliku n.pdf.\n");
    }
}

TEST_F(PublishCommandsTest, TheMonthIsTakenInEachFormTheManualPageGives) {
    for (const char* month : {"3.2027", "03.2027", "2027-03"}) {
        const ToolRun r = runTool({"eksport", "--miesiac", month, "m.html"});
        EXPECT_EQ(r.code, grafik::kExitOk) << month << ": " << r.err;
        EXPECT_EQ(r.out, "Zapisano grafik od 01.03.2027 do 31.03.2027 (31 dni) do pliku m.html.\n") << month;
    }
}

TEST_F(PublishCommandsTest, TheMonthScheduleHasEveryDayWithItsPharmacy) {
    const ToolRun r = runTool({"eksport", "--miesiac", "3.2027", "m.pdf"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out, "Zapisano grafik od 01.03.2027 do 31.03.2027 (31 dni) do pliku m.pdf.\n");
    const std::string text = pdfText("m.pdf");
    EXPECT_NE(text.find("Dyżury aptek — marzec 2027"), std::string::npos) << text;
    const char* week[] = {"poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota", "niedziela"};
    for (int d = 1; d <= 31; ++d) {
        // 1 March 2027 is a Monday.
        std::regex row(dateText(d, 3, 2027) + R"(\s+)" + week[(d - 1) % 7] + R"(\s+)" + pharmacyOn(d, 3));
        // Date, weekday and pharmacy must follow each other with nothing but blanks between them,
        // so a name in the wrong row fails. Since the month begins on a Monday, (d - 1) % 7 gives
        // the weekday: for the 28th that is 27 % 7 = 6, niedziela.
        EXPECT_TRUE(std::regex_search(text, row)) << d << "\n" << text;
    }
    // Easter 2027 falls on 28 March, so this month holds both feast days, and the schedule must
    // name them.
    EXPECT_NE(text.find("Wielkanoc"), std::string::npos);
    EXPECT_NE(text.find("Poniedziałek Wielkanocny"), std::string::npos);
}

TEST_F(PublishCommandsTest, TheYearsCalendarHasAnEventADayAndAPharmacysOwnDays) {
    ASSERT_EQ(runTool({"eksport", "r.ics"}).code, grafik::kExitOk);
    const std::string script =
        "import sys, icalendar\n"
        "c = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "e = c.walk('VEVENT')\n"
        "print(len(e), len({str(x['UID']) for x in e}))\n"
        "for x in e[:2] + e[-1:]:\n"
        "    print(x.decoded('DTSTART'), x.decoded('DTEND'), x['SUMMARY'])\n";
    dir.write("read.py", script);
    const std::string python = std::string(DYZURY_DEBIAN_PYTHON) + " read.py ";
    std::string out = readerOutput(python + "r.ics");
    EXPECT_EQ(out,
              "365 365\n"
              "2027-01-01 2027-01-02 Dyżur: APTEKA POD ORŁEM\n"
              "2027-01-02 2027-01-03 Dyżur: APTEKA ŻÓŁTA\n"
              "2027-12-31 2028-01-01 Dyżur: " +
                  pharmacyOn(31, 12) + "\n");

    const ToolRun own = runTool({"eksport", "gesi.ics", "--apteka", "apteka gęś", "--miesiac", "1.2027"});
    ASSERT_EQ(own.code, grafik::kExitOk) << own.err;
    EXPECT_EQ(own.out, "Zapisano 5 dyżurów apteki APTEKA GĘŚ do pliku gesi.ics.\n");
    out = readerOutput(python + "gesi.ics");
    EXPECT_EQ(out.substr(0, out.find('\n')), "5 5");
    EXPECT_NE(out.find("2027-01-04 2027-01-05 Dyżur: APTEKA GĘŚ"), std::string::npos) << out;
}

// The calendar takes the folder's addresses and phones, the duty's hours and the exporter's own name.
TEST_F(PublishCommandsTest, TheCalendarOfAFolderWithDetailsHasThemAndTimedDuties) {
    static constexpr std::string_view kSettings = "Port COM=1\r\nTryb=2\r\nZmiana dyżuru=8:00\r\n"_cp;
    dir.write("apteka.ini", kSettings);
    dir.write("apteki.csv",
              "\xEF\xBB\xBFNazwa;Adres;Telefon;Uwagi\r\nAPTEKA ŻÓŁTA;ul. Źródlana 5;12 345 67 89;\r\n");
    dir.write("wlasne.apt", "APTEKA CENTRALNA\r\n\r\n\r\n\r\n");
    const ToolRun r = runTool({"eksport", "z.ics", "--apteka", "APTEKA ŻÓŁTA", "--miesiac", "1.2027"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    const std::string ics = dir.read("z.ics");
    for (const char* expected :
         {"X-WR-CALNAME:Dyżury aptek — APTEKA ŻÓŁTA\r\n", "TZID:Europe/Warsaw\r\n",
          "DTSTART;TZID=Europe/Warsaw:20270102T080000\r\n", "DTEND;TZID=Europe/Warsaw:20270103T080000\r\n",
          "SUMMARY:Dyżur: APTEKA ŻÓŁTA\r\n", "LOCATION:ul. Źródlana 5\r\n",
          "DESCRIPTION:tel. 12 345 67 89\r\n"})
        EXPECT_NE(ics.find(expected), std::string::npos) << expected << "\n" << ics;
    // Another pharmacy's export of the same duties has UIDs of its own.
    dir.write("wlasne.apt", "APTEKA INNA\r\n\r\n\r\n\r\n");
    ASSERT_EQ(runTool({"eksport", "y.ics", "--apteka", "APTEKA ŻÓŁTA", "--miesiac", "1.2027"}).code,
              grafik::kExitOk);
    const std::string other = dir.read("y.ics");
    const auto uid = [](const std::string& text) {
        const std::size_t at = text.find("UID:");
        return text.substr(at, text.find("\r\n", at) - at);
    };
    EXPECT_TRUE(uid(ics).starts_with("UID:dyzur-20270102-")) << uid(ics);
    EXPECT_NE(uid(ics), uid(other));
}

TEST_F(PublishCommandsTest, WrongRequestsAreRefusedWithOneLineAndNoFile) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    const Case cases[] = {
        {{"eksport", "m.pdf", "--miesiac", "3.2027", "--od", "1.3.2027"},
         grafik::kExitUsage,
         "dyzury-grafik: --miesiac nie łączy się z --od ani --do\n"},
        {{"eksport", "m.pdf", "--miesiac", "13.2027"},
         grafik::kExitUsage,
         "dyzury-grafik: błędny miesiąc w --miesiac: 13.2027 (np. 3.2027, 03.2027 albo 2027-03)\n"},
        // Only the forms that --help and the manual page give.
        {{"eksport", "m.pdf", "--miesiac", "003.2027"},
         grafik::kExitUsage,
         "dyzury-grafik: błędny miesiąc w --miesiac: 003.2027 (np. 3.2027, 03.2027 albo 2027-03)\n"},
        {{"eksport", "m.pdf", "--miesiac", "2027-3"},
         grafik::kExitUsage,
         "dyzury-grafik: błędny miesiąc w --miesiac: 2027-3 (np. 3.2027, 03.2027 albo 2027-03)\n"},
        {{"eksport", "m.pdf", "--apteka", "A"},
         grafik::kExitUsage,
         "dyzury-grafik: --apteka dotyczy tylko eksportu do kalendarza (PLIK.ics)\n"},
        {{"eksport", "m.pdf", "--od", "1.1.2000", "--do", "1.1.2030"},
         grafik::kExitUsage,
         "dyzury-grafik: zakres dłuższy niż 20 lat\n"},
        {{"ogloszenie", "d.html"},
         grafik::kExitUsage,
         "dyzury-grafik: ogłoszenie zapisuję tylko do pliku PDF, nie d.html\n"},
        {{"ogloszenie", "--dzien", "31.12.2026", "d.pdf"},
         grafik::kExitNoDuty,
         "dyzury-grafik: brak dyżuru w mocy w dniu 31.12.2026\n"},
        {{"drukuj", "--ogloszenie", "--miesiac", "3.2027"},
         grafik::kExitUsage,
         "dyzury-grafik: --ogloszenie nie łączy się z --miesiac\n"},
        {{"eksport", "brak/m.pdf", "--miesiac", "3.2027"},
         grafik::kExitWriteFailed,
         "dyzury-grafik: nie można zapisać pliku brak/m.pdf: nie ma takiego pliku\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(dir.exists("m.pdf"));
    EXPECT_FALSE(dir.exists("d.pdf"));
    EXPECT_FALSE(dir.exists("d.html"));
}

// A copy of the tool outside the build tree finds no format module beside it: every command that needs
// the module says so and ends with the one code for it, and writes nothing.
TEST_F(PublishCommandsTest, AMissingModuleGivesOneExitCodeWhicheverCommandNeedsIt) {
    std::filesystem::create_directory("bin");
    std::filesystem::copy_file(DYZURY_GRAFIK, "bin/dyzury-grafik");
    // Byte 0xA5 is a Polish letter in Windows-1250 and in code page 852 alike: the charset detector tells.
    dir.write("import.csv", "01.02.2028;APTEKA \xA5\r\n");
    const std::string before = dir.read("dyzury.dyz");
    const char* const commands[] = {"eksport m.pdf --miesiac 3.2027", "eksport k.ics",
                                    "ogloszenie --dzien 2.3.2027 d.pdf", "drukuj --miesiac 3.2027",
                                    "import import.csv"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        const std::string line = "cd '" + dir.path() + "' && bin/dyzury-grafik " + command + " 2>&1";
        const std::string said = readerOutput(line);
        const int status = std::system((line + " >/dev/null").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), grafik::kExitFailure) << said;
        EXPECT_NE(said.find("nie można wczytać modułu"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
    EXPECT_EQ(dir.read("dyzury.dyz"), before);
    for (const char* name : {"m.pdf", "k.ics", "d.pdf"}) EXPECT_FALSE(dir.exists(name)) << name;
}

TEST_F(PublishCommandsTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryOne) {
    const std::vector<std::string> exports[] = {{"eksport", "out.pdf", "--miesiac", "3.2027"},
                                                {"eksport", "out.html"},
                                                {"eksport", "out.ics"},
                                                {"ogloszenie", "--dzien", "1.3.2027", "out.pdf"}};
    for (const auto& args : exports) {
        const std::string name = args[0] == "ogloszenie" ? args[3] : args[1];
        dir.write(name, "old");
        sys::fileFaults().writeErrno = ENOSPC;
        const ToolRun r = runTool(args);
        sys::fileFaults().writeErrno = 0;
        EXPECT_EQ(r.code, grafik::kExitWriteFailed) << name;
        EXPECT_EQ(r.err, "dyzury-grafik: nie można zapisać pliku " + name + ": brak miejsca na dysku\n");
        EXPECT_EQ(dir.read(name), "old");
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 2 + 3);  // apteka.ini, dyzury.dyz and the three old outputs
}

// lp and lpstat stand-ins on PATH, as the CUPS client's are.
class PrintCommandTest : public PublishCommandsTest {
  protected:
    PrintCommandTest() : path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::unsetenv("LPDEST");
        ::unsetenv("PRINTER");
        ::mkdir("bin", 0755);
        ::setenv("PATH", (dir.path() + "/bin:" + path_).c_str(), 1);
    }
    // PATH belongs to the process and would otherwise point later tests at a directory that is
    // gone.
    ~PrintCommandTest() override { ::setenv("PATH", path_.c_str(), 1); }
    // The execute permission is needed because a search of PATH passes over files without it. A
    // body may use only what a plain sh understands.
    void script(const std::string& name, const std::string& body) {
        dir.write("bin/" + name, "#!/bin/sh\n" + body + "\n");
        ::chmod((dir.path() + "/bin/" + name).c_str(), 0755);
    }
    std::string path_;
};

TEST_F(PrintCommandTest, TheMonthGoesToTheDefaultPrinterAndStaysSaved) {
    script("lpstat", "echo 'system default destination: Biuro'");
    script("lp", "cp \"$4\" " + dir.path() + "/printed.pdf; echo \"$1 $2 $3\" > " + dir.path() + "/lp.args");
    const ToolRun r = runTool({"drukuj", "--miesiac", "3.2027"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out, "Wysłano do drukarki Biuro (plik " + dir.path() + "/grafik-2027-03.pdf).\n");
    // The double dash ends the options, so lp takes the path after it as a file name whatever it
    // begins with.
    EXPECT_EQ(dir.read("lp.args"), "-d Biuro --\n");
    EXPECT_NE(pdfText("printed.pdf").find("Dyżury aptek — marzec 2027"), std::string::npos);
    EXPECT_TRUE(dir.exists("grafik-2027-03.pdf"));
}

TEST_F(PrintCommandTest, WithoutAPrinterTheNoticeIsSavedAndItsPlaceSaid) {
    script("lpstat", "echo 'lpstat: No destinations added.' >&2; exit 1");
    // This lp only leaves a mark, so the missing lp.called proves that the tool did not try to
    // print.
    script("lp", "touch " + dir.path() + "/lp.called");
    const ToolRun r = runTool({"drukuj", "--ogloszenie", "--dzien", "1.6.2027"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    // A missing printer is no failure: the exit code is success, and the message gives the full
    // path of the saved notice. Its name carries the date as year, month, day.
    EXPECT_EQ(r.out,
              "Brak drukarki domyślnej: zapisano plik " + dir.path() + "/ogloszenie-2027-06-01.pdf.\n");
    EXPECT_FALSE(dir.exists("lp.called"));
    EXPECT_NE(pdfText("ogloszenie-2027-06-01.pdf").find(pharmacyOn(1, 6)), std::string::npos);
}

// Whether the data folder is free is asked of its lock file without writing it: a lock file that a
// finished copy of the program left keeps its holder's name and its time, and the PDF stays in the
// folder. Where no lock file is, none is made.
TEST_F(PrintCommandTest, ThePrintAsksTheFoldersLockWithoutWritingOrMakingIt) {
    script("lpstat", "exit 1");
    for (const bool lockFileThere : {true, false}) {
        SCOPED_TRACE(lockFileThere ? "a lock file left by the program" : "no lock file");
        std::filesystem::remove(std::string(sys::kDirectoryLockFile));
        if (lockFileThere) dir.write(std::string(sys::kDirectoryLockFile), "dyzury\n");
        const auto before = lockFileThere
                                ? std::filesystem::last_write_time(std::string(sys::kDirectoryLockFile))
                                : std::filesystem::file_time_type();
        const ToolRun r = runTool({"drukuj", "--miesiac", "3.2027"});
        ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
        EXPECT_EQ(r.out, "Brak drukarki domyślnej: zapisano plik " + dir.path() + "/grafik-2027-03.pdf.\n");
        ASSERT_EQ(dir.exists(std::string(sys::kDirectoryLockFile)), lockFileThere);
        if (lockFileThere) {
            EXPECT_EQ(dir.read(std::string(sys::kDirectoryLockFile)), "dyzury\n");
            EXPECT_EQ(std::filesystem::last_write_time(std::string(sys::kDirectoryLockFile)), before);
        }
    }
}

// Printing never writes through a name others can plant: with the folder held by the program, or run
// from another folder, the PDF goes to a new file of this user's own (in $XDG_RUNTIME_DIR when that is a
// private folder of the user's, else in a new private folder), and the message says where. A link at
// every name a fixed-name scheme would use (the current folder, the temporary folder) points at the
// pharmacy's roster; none is followed.
TEST_F(PrintCommandTest, APrintFileOutsideTheDataFolderIsANewFileOfTheUsersOwn) {
    namespace fs = std::filesystem;
    script("lpstat", "exit 1");
    const std::string roster = dir.read("dyzury.dyz");
    const char* const fixedNames[] = {"grafik-2027-03.pdf", "ogloszenie-2027-06-01.pdf"};
    fs::create_directories("tmp");
    fs::create_directories("elsewhere");
    fs::create_directories("run-private");
    fs::permissions("run-private", fs::perms(0700));
    fs::create_directories("run-open");
    fs::permissions("run-open", fs::perms(0755));
    for (const char* folder : {"tmp", "elsewhere", "run-open"})
        for (const char* name : fixedNames)
            fs::create_symlink(dir.path() + "/dyzury.dyz", std::string(folder) + "/" + name);
    const char* const previousTmp = std::getenv("TMPDIR");
    const std::string savedTmp = previousTmp ? previousTmp : "";
    ::setenv("TMPDIR", (dir.path() + "/tmp").c_str(), 1);

    struct Case {
        std::string name;
        bool held;               // the program holds the data folder
        std::string from;        // the current folder, "" the data folder
        std::string runtime;     // $XDG_RUNTIME_DIR, "" unset
        std::string expectedIn;  // the folder the file must be in, a pattern
    } cases[] = {
        {"held, no runtime folder", true, "", "", dir.path() + "/tmp/dyzury-[A-Za-z0-9]{6}"},
        {"held, a private runtime folder", true, "", dir.path() + "/run-private",
         dir.path() + "/run-private"},
        {"held, a runtime folder others may enter", true, "", dir.path() + "/run-open",
         dir.path() + "/tmp/dyzury-[A-Za-z0-9]{6}"},
        {"run from another folder", false, "elsewhere", "", dir.path() + "/tmp/dyzury-[A-Za-z0-9]{6}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtime.empty()) {
            ::unsetenv("XDG_RUNTIME_DIR");
        } else {
            ::setenv("XDG_RUNTIME_DIR", c.runtime.c_str(), 1);
        }
        sys::DirectoryLockAttempt held;
        if (c.held) held = sys::lockDirectory();
        if (!c.from.empty()) {
            ASSERT_EQ(::chdir(c.from.c_str()), 0);
        }
        const std::vector<std::string> prefix =
            c.from.empty() ? std::vector<std::string>{} : std::vector<std::string>{"-C", dir.path()};
        const std::vector<std::string> runs[] = {{"drukuj", "--miesiac", "3.2027"},
                                                 {"drukuj", "--ogloszenie", "--dzien", "1.6.2027"}};
        for (std::vector<std::string> args : runs) {
            args.insert(args.begin(), prefix.begin(), prefix.end());
            const ToolRun r = runTool(args);
            ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
            std::smatch m;
            ASSERT_TRUE(
                std::regex_match(r.out, m, std::regex("Brak drukarki domyślnej: zapisano plik (.*)\\.\n")))
                << r.out;
            const std::string saved = m[1];
            const std::string name =
                args[prefix.size() + 1] == "--miesiac" ? "grafik-2027-03" : "ogloszenie-2027-06-01";
            const bool random = c.runtime == dir.path() + "/run-private";
            EXPECT_TRUE(std::regex_match(
                saved, std::regex(c.expectedIn + "/" + name + (random ? "-[A-Za-z0-9]{6}" : "") + "\\.pdf")))
                << saved;
            struct stat st {};
            ASSERT_EQ(::lstat(saved.c_str(), &st), 0) << saved;
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            if (!random) {
                ASSERT_EQ(::stat(fs::path(saved).parent_path().c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, 0700u) << "a folder of its own";
            }
            EXPECT_NE(readerOutput("pdftotext '" + saved + "' -").find("2027"), std::string::npos);
        }
        if (!c.from.empty()) {
            ASSERT_EQ(::chdir(dir.path().c_str()), 0);
        }
        EXPECT_EQ(dir.read("dyzury.dyz"), roster) << "a planted link was followed";
        for (const char* folder : {"tmp", "elsewhere", "run-open"})
            for (const char* name : fixedNames)
                EXPECT_TRUE(fs::is_symlink(std::string(folder) + "/" + name)) << folder << "/" << name;
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    if (previousTmp) {
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

}  // namespace
}  // namespace schedule_test
