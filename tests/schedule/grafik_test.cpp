#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "grafik/exit_codes.h"
#include "grafik/tool.h"
#include "schedule_fixture.h"
#include "support/temp_dir.h"
#include "sys/directory_lock.h"
#include "text/cp852.h"

namespace schedule_test {
namespace {

using namespace text::literals;

class GrafikTest : public testing::Test {
  protected:
    GrafikTest() {
        dir.write("apteka.ini", "Port COM=1\r\nTryb=2\r\n");
        dir.write("dyzury.dyz", record(1, 3, 2024, {"APTEKA NR 1"}) +
                                    record(15, 3, 2024, {"APTEKA POD ŁABĘDZIEM"_cp, "", "APTEKA NR 5"}) +
                                    record(1, 4, 2024, {"APTEKA NR 3"}));
    }
    testing_support::TempDir dir;
};

TEST_F(GrafikTest, ShowPrintsOneDutyALineWithItsLastDay) {
    const ToolRun r = runTool({"pokaz"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out,
              "01.03.2024  14.03.2024  APTEKA NR 1\n"
              "15.03.2024  31.03.2024  APTEKA POD ŁABĘDZIEM | APTEKA NR 5\n"
              "01.04.2024  14.04.2024  APTEKA NR 3\n");
}

// The last duty lasts the roster's period (gaps of 28 and 7 days, each once: the shorter); a date no
// calendar has (31 April, sorted between 29 April and 6 May) is never in force, shows no end and does
// not end the duty before it: the next real one does.
TEST_F(GrafikTest, ShowGivesTheLastDutyOnePeriodAndAnImpossibleDateNoEnd) {
    dir.write("dyzury.dyz", record(1, 4, 2024, {"APTEKA NR 1"}) + record(29, 4, 2024, {"APTEKA NR 2"}) +
                                record(31, 4, 2024, {"APTEKA BEZ DATY"}) +
                                record(6, 5, 2024, {"APTEKA NR 3"}));
    ToolRun r = runTool({"pokaz"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out,
              "01.04.2024  28.04.2024  APTEKA NR 1\n"
              "29.04.2024  05.05.2024  APTEKA NR 2\n"
              "31.04.2024  ..........  APTEKA BEZ DATY\n"
              "06.05.2024  12.05.2024  APTEKA NR 3\n");
    // On 1 May the duty of 29 April is in force, not the one of the date that does not exist.
    r = runTool({"pokaz", "--od", "1.5.2024", "--do", "1.5.2024"});
    EXPECT_EQ(r.out.substr(0, 10), "29.04.2024") << r.out;
}

TEST_F(GrafikTest, ShowLimitedToARangeKeepsTheDutyInForceAtItsStart) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> starts;
    } cases[] = {
        {{"pokaz", "--od", "20.3.2024"}, {"15.03.2024", "01.04.2024"}},
        {{"pokaz", "--do=2024-03-15"}, {"01.03.2024", "15.03.2024"}},
        {{"pokaz", "--od", "15.03.2024", "--do", "15.03.2024"}, {"15.03.2024"}},
        {{"pokaz", "--od", "1.1.2020", "--do", "1.2.2020"}, {}},
        // The last duty is in force for one period of the roster, 14 days here, and none after it.
        {{"pokaz", "--od", "14.4.2024"}, {"01.04.2024"}},
        {{"pokaz", "--od", "15.4.2024"}, {}},
        {{"pokaz", "--od", "1.1.2030"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ToolRun r = runTool(c.args);
        ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
        std::vector<std::string> starts;
        std::size_t at = 0;
        while (at < r.out.size()) {
            starts.push_back(r.out.substr(at, 10));
            at = r.out.find('\n', at) + 1;
        }
        EXPECT_EQ(starts, c.starts);
    }
}

TEST_F(GrafikTest, FailuresGiveTheirExitCodeAndOneLine) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string_view says;
    } cases[] = {
        {{}, grafik::kExitUsage, "brak polecenia"},
        {{"kasuj"}, grafik::kExitUsage, "nieznane polecenie: kasuj"},
        {{"pokaz", "--zastap"}, grafik::kExitUsage, "nieznana opcja: --zastap"},
        {{"pokaz", "--od"}, grafik::kExitUsage, "--od wymaga wartości"},
        {{"pokaz", "--od", "31.02.2024"}, grafik::kExitUsage, "błędna data w --od: 31.02.2024"},
        {{"pokaz", "--od", "1.4.2024", "--do", "1.3.2024"}, grafik::kExitUsage, "późniejsza"},
        {{"pokaz", "--od", "1.4.2024", "--od", "1.3.2024"}, grafik::kExitUsage, "więcej niż raz"},
        {{"pokaz", "nadmiar"}, grafik::kExitUsage, "zbędny argument"},
        {{"eksport"}, grafik::kExitUsage, "wymaga argumentu"},
        {{"eksport", "grafik.xls"}, grafik::kExitUsage, "nieznany format pliku grafik.xls"},
        {{"pokaz", "--tryb", "3"}, grafik::kExitUsage, "--tryb przyjmuje 2 albo 4"},
        {{"pokaz", "--plik", "../inny.dyz"}, grafik::kExitUsage, "samą nazwę pliku"},
        {{"pokaz", "--plik", "brak.dyz"},
         grafik::kExitUnreadable,
         "nie można odczytać pliku z dyżurami brak.dyz"},
        {{"-C", "nie-ma-takiego", "pokaz"}, grafik::kExitUnreadable, "nie-ma-takiego/dyzury.dyz"},
        {{"pokaz", "-C\x1b[2J"}, grafik::kExitUnreadable, "\\x1B[2J/dyzury.dyz"},
        {{"-C", "apteka.ini", "pokaz"}, grafik::kExitUsage, "-C apteka.ini: nie jest katalogiem"},
        {{"pokaz", "-Cdyzury.dyz"}, grafik::kExitUsage, "-C dyzury.dyz: nie jest katalogiem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "" : c.args.front() + " " + c.args.back());
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.err.starts_with("dyzury-grafik: ")) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(GrafikTest, DamagedRosterIsRefused) {
    // One whole record followed by three stray bytes: the message gives the size of the remainder,
    // and no duty is shown from the part that could be read.
    dir.write("dyzury.dyz", record(1, 3, 2024, {"APTEKA NR 1"}) + "abc");
    const ToolRun r = runTool({"pokaz"});
    EXPECT_EQ(r.code, grafik::kExitDamagedRoster);
    EXPECT_NE(r.err.find("uszkodzony: 3 B"), std::string::npos) << r.err;
}

TEST_F(GrafikTest, OptionsOfTheDataDirectoryGoBeforeOrAfterTheSubcommand) {
    std::filesystem::create_directory("dane");
    dir.write("dane/DYZURY.DYZ", record(2, 1, 2027, {"APTEKA NR 2"}));
    for (const auto& args :
         {std::vector<std::string>{"-C", "dane", "pokaz"}, {"pokaz", "-Cdane"}, {"pokaz", "-C", "dane/"}}) {
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
        EXPECT_EQ(r.out, "02.01.2027  02.01.2027  APTEKA NR 2\n");
    }
}

TEST_F(GrafikTest, HelpListsEverySubcommandAndTheExitCodes) {
    const ToolRun r = runTool({"--help"});
    EXPECT_EQ(r.code, grafik::kExitOk);
    for (std::string_view word : {"pokaz", "eksport PLIK.csv", "-C KATALOG", "--plik", "--tryb", "--version",
                                  "Kod wyjścia", ".pdf", ".html", ".ics"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    // Every command and every option it takes is described below the usage lines, not only named there.
    const std::string described = r.out.substr(r.out.find("\n\n"));
    for (const grafik::Subcommand& command : grafik::subcommands()) {
        EXPECT_NE(described.find("  " + std::string(command.name) + " "), std::string::npos) << command.name;
        for (const grafik::AcceptedOption& option : command.options)
            EXPECT_NE(described.find(std::string(option.name) + " "), std::string::npos)
                << command.name << " " << option.name;
    }
}

TEST_F(GrafikTest, ExportWritesTheSpreadsheetAndLeavesTheRosterAlone) {
    const std::string before = dir.read("dyzury.dyz");
    const ToolRun r = runTool({"eksport", "grafik.CSV"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(r.out, "Zapisano 3 dyżury do pliku grafik.CSV.\n");
    EXPECT_EQ(dir.read("grafik.CSV"),
              "\xEF\xBB\xBFOd;Do;Linia 1;Linia 2;Linia 3;Linia 4\r\n"
              "01.03.2024;14.03.2024;APTEKA NR 1;;;\r\n"
              "15.03.2024;31.03.2024;APTEKA POD ŁABĘDZIEM;;APTEKA NR 5;\r\n"
              "01.04.2024;14.04.2024;APTEKA NR 3;;;\r\n");
    EXPECT_EQ(dir.read("dyzury.dyz"), before);
}

// Started as root in another user's folder, the tool takes on the owner's identity once -C is known and
// before it opens a file; when it cannot, it stops there with its own code and one line. --help and
// wrong options need no folder.
TEST_F(GrafikTest, AnIdentityThatCannotBeTakenStopsBeforeAnyFile) {
    std::vector<std::string> asked;
    const grafik::BecomeOwner refuse = [&](const std::string& folder) -> std::optional<std::string> {
        asked.push_back(folder);
        return "nie można przejść na użytkownika właściciela (katalog " + folder + "): brak dostępu";
    };
    std::filesystem::create_directory("inny");
    std::ostringstream out, err;
    const int code = grafik::runGrafik(
        {"-C", "inny", "rotacja", "--od", "1.1.2027", "--do", "2.1.2027", "--tryb", "2"}, out, err, refuse);
    EXPECT_EQ(code, grafik::kExitPrivileges);
    EXPECT_EQ(
        err.str(),
        "dyzury-grafik: nie można przejść na użytkownika właściciela (katalog inny): brak dostępu; niczego "
        "nie zmieniono\n");
    EXPECT_EQ(asked, std::vector<std::string>{"inny"});
    EXPECT_TRUE(std::filesystem::is_empty("inny")) << "not even the lock file was made";

    asked.clear();
    std::ostringstream helpOut, helpErr;
    EXPECT_EQ(grafik::runGrafik({"--help"}, helpOut, helpErr, refuse), grafik::kExitOk);
    EXPECT_EQ(grafik::runGrafik({"pokaz", "--nieznana"}, helpOut, helpErr, refuse), grafik::kExitUsage);
    EXPECT_TRUE(asked.empty());
}

// The built binary: its exit code reaches the shell.
TEST_F(GrafikTest, BinaryExitsWithTheCodeOfItsOutcome) {
    // The codes are plain numbers on purpose of comparison: were they the constants of
    // exit_codes.h, a changed constant would go unnoticed here, though scripts that call the tool
    // would see it.
    struct Case {
        std::string args;
        int code;
    } cases[] = {{"--help", 0}, {"pokaz", 0}, {"pokaz --od 2024-13-01", 2}, {"--plik x.dyz pokaz", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string command =
            "cd '" + dir.path() + "' && '" DYZURY_GRAFIK "' " + c.args + " >/dev/null 2>&1";
        // system() returns a wait status, not the exit code. WEXITSTATUS has a meaning only after
        // WIFEXITED has confirmed a normal exit.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.code);
    }
}

// Whatever is typed, a message quotes at most about 60 characters of it, control bytes and bytes that
// are no UTF-8 escaped, on one line.
TEST_F(GrafikTest, AMessageQuotesAtMostSixtyCharactersOfWhatWasTyped) {
    const std::string typed = "\x1B]0;x\x07\xC2\x9B" + std::string(100000, 'Z') + "\xFF";
    dir.write("lista.apt", "APTEKA NR 1\r\n");
    dir.write("dlugi.csv", "01.01.2027;A\r\n" + typed + ";B\r\n");
    const std::vector<std::string> runs[] = {
        {"pokaz", "--od", typed},
        {"pokaz", typed},
        {typed},
        {"pokaz", "--" + typed},
        {"--tryb", typed, "pokaz"},
        {"rotacja", "--od", "1.1.2027", "--do", "2.1.2027", "--apteki", typed},
        {"rotacja", "--od", "1.1.2027", "--do", "2.1.2027", "--co", typed},
        {"eksport", typed},
        {"import", typed},
        {"import", "dlugi.csv"},
        {"-C", typed, "pokaz"},
        {"eksport", "--miesiac", typed, "m.pdf"},
    };
    for (std::size_t run = 0; run < std::size(runs); ++run) {
        const auto& args = runs[run];
        SCOPED_TRACE("run " + std::to_string(run));
        const ToolRun r = runTool(args);
        EXPECT_NE(r.code, grafik::kExitOk);
        EXPECT_LE(r.err.size(), 300u) << r.err.substr(0, 300);
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err.substr(0, 300);
        EXPECT_EQ(r.err.find("ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"),
                  std::string::npos);
        for (const char* raw : {"\x1B", "\x07", "\xC2\x9B", "\xFF"})
            EXPECT_EQ(r.err.find(raw), std::string::npos);
    }
}

}  // namespace
}  // namespace schedule_test
