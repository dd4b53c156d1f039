// Which files dyzury-grafik's outputs may replace: its own kinds of output, never the data folder's files,
// and a calendar only when it has duties in it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "grafik/exit_codes.h"
#include "schedule_fixture.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace schedule_test {
namespace {

using namespace text::literals;

// A data folder with every kind of file the program keeps, each holding its own name, beside a folder
// of someone else's files.
class GrafikOutputFilesTest : public testing::Test {
  protected:
    GrafikOutputFilesTest() {
        std::filesystem::create_directory("dane");
        std::filesystem::create_directory("outside");
        std::filesystem::current_path("dane");
        dir.write("dane/apteka.ini", "Port COM=1\r\nTryb=2\r\n");
        dir.write("dane/dyzury.dyz", record(1, 3, 2027, {"APTEKA NR 1"}) +
                                         record(8, 3, 2027, {"apteka pod orłem"_cp}) +
                                         record(15, 3, 2027, {"APTEKA ŻÓŁTA"_cp}));
        for (const char* name : {"lista.apt", "wlasne.apt", "STARY.DYZ", "odzysk.dyz", "DYZ0A.HLP"})
            dir.write(std::string("dane/") + name, name);
        dir.write("outside/victim.txt", "victim");
        dir.write("outside/victim.csv", "victim");
        before = files();
    }
    ~GrafikOutputFilesTest() override { std::filesystem::current_path(dir.path()); }

    // Every file of both folders with its bytes.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
            const std::string name = e.path().lexically_relative(dir.path());
            if (e.is_symlink())
                out[name] = "-> " + std::filesystem::read_symlink(e.path()).string();
            else if (!e.is_directory())
                out[name] = dir.read(name);
        }
        return out;
    }
    testing_support::TempDir dir;
    std::map<std::string, std::string> before;
};

TEST_F(GrafikOutputFilesTest, NoOutputReplacesADataFileWhateverItsNameOrLink) {
    std::filesystem::create_symlink("dyzury.dyz", "grafik.csv");
    std::filesystem::create_symlink("lista.apt", "lista.ics");
    std::filesystem::create_symlink("../dane/apteka.ini", "notice.pdf");
    std::filesystem::copy_file("dyzury.dyz", "roster.pdf");
    before = files();
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"eksport", "dyzury.dyz"}, "nieznany format pliku dyzury.dyz"},
        {{"eksport", "DYZURY.DYZ"}, "nieznany format pliku DYZURY.DYZ"},
        {{"eksport", "lista.apt"}, "nieznany format pliku lista.apt"},
        {{"eksport", "apteka.ini"}, "nieznany format pliku apteka.ini"},
        {{"eksport", "wlasne.apt"}, "nieznany format pliku wlasne.apt"},
        {{"eksport", "STARY.DYZ"}, "nieznany format pliku STARY.DYZ"},
        {{"eksport", "DYZ0A.HLP"}, "nieznany format pliku DYZ0A.HLP"},
        {{"eksport", "../outside/victim.txt"}, "nieznany format pliku ../outside/victim.txt"},
        {{"ogloszenie", "--dzien", "9.3.2027", "dyzury.dyz"}, "ogłoszenie zapisuję tylko do pliku PDF"},
        {{"ogloszenie", "--dzien", "9.3.2027", "lista.apt"}, "ogłoszenie zapisuję tylko do pliku PDF"},
        // A name of the output's kind that leads to a data file by a link.
        {{"eksport", "grafik.csv"},
         "nie można zapisać do pliku grafik.csv: prowadzi do pliku danych programu"},
        {{"eksport", "lista.ics"}, "nie można zapisać do pliku lista.ics: prowadzi do pliku danych programu"},
        {{"ogloszenie", "--dzien", "9.3.2027", "notice.pdf"},
         "nie można zapisać do pliku notice.pdf: prowadzi do pliku danych programu"},
        // The roster the tool reads, whatever --plik names it.
        {{"--plik", "roster.pdf", "ogloszenie", "--dzien", "9.3.2027", "roster.pdf"},
         "nie można zapisać do pliku roster.pdf: to plik z dyżurami"},
        {{"--plik", "roster.pdf", "eksport", "../dane/roster.pdf"},
         "nie można zapisać do pliku ../dane/roster.pdf: to plik z dyżurami"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.code, grafik::kExitUsage);
        EXPECT_EQ(r.err.rfind("dyzury-grafik: " + c.err, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(files(), before);
    }
}

TEST_F(GrafikOutputFilesTest, ItsOwnKindsOfOutputAreReplacedAnywhere) {
    dir.write("dane/stary.ics", "old");
    const ToolRun outside = runTool({"eksport", "../outside/victim.csv"});
    EXPECT_EQ(outside.code, grafik::kExitOk) << outside.err;
    EXPECT_EQ(dir.read("outside/victim.csv").substr(0, 3), "\xEF\xBB\xBF");
    const ToolRun here = runTool({"eksport", "stary.ics"});
    EXPECT_EQ(here.code, grafik::kExitOk) << here.err;
    EXPECT_EQ(dir.read("dane/stary.ics").substr(0, 15), "BEGIN:VCALENDAR");
}

TEST_F(GrafikOutputFilesTest, AReadOnlyOutputIsNotReplaced) {
    dir.write("dane/stary.csv", "old");
    ::chmod("stary.csv", 0444);
    const ToolRun r = runTool({"eksport", "stary.csv"});
    EXPECT_EQ(r.code, grafik::kExitWriteFailed);
    EXPECT_EQ(r.err, "dyzury-grafik: nie można zapisać do pliku stary.csv: plik tylko do odczytu\n");
    EXPECT_EQ(dir.read("dane/stary.csv"), "old");
}

// A calendar of a pharmacy with no duty, or of days with none, would replace a good calendar with an
// empty one.
TEST_F(GrafikOutputFilesTest, ACalendarThatMatchesNoDutyIsRefusedAndTouchesNoFile) {
    dir.write("dane/x.ics", "old calendar");
    before = files();
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"eksport", "--apteka", "cefarm 12", "x.ics"},
         "dyzury-grafik: apteka CEFARM 12 nie ma dyżurów w grafiku; niczego nie zapisano\n"},
        {{"eksport", "--apteka", "APTEKA NR 1", "--od", "8.3.2027", "x.ics"},
         "dyzury-grafik: apteka APTEKA NR 1 nie ma dyżurów w wybranych dniach; niczego nie zapisano\n"},
        {{"eksport", "--apteka", "APTEKA NR 9", "nowy.ics"},
         "dyzury-grafik: apteka APTEKA NR 9 nie ma dyżurów w grafiku; niczego nie zapisano\n"},
        {{"eksport", "--od", "1.1.2030", "x.ics"},
         "dyzury-grafik: w wybranych dniach nie ma dyżurów; niczego nie zapisano\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[2]);
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.code, grafik::kExitUsage);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(files(), before);
    }
}

// Names match as the pharmacy list matches them, upper-cased on both sides, so a line an old roster
// kept in small letters still matches its own text; the name is told back as the list holds it.
TEST_F(GrafikOutputFilesTest, APharmacyMatchesUpperCasedOnBothSides) {
    for (const char* typed : {"apteka pod orłem", "APTEKA POD ORŁEM", "Apteka Pod Orłem"}) {
        SCOPED_TRACE(typed);
        const ToolRun r = runTool({"eksport", "--apteka", typed, "o.ics"});
        ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
        EXPECT_EQ(r.out, "Zapisano 1 dyżur apteki APTEKA POD ORŁEM do pliku o.ics.\n");
        EXPECT_NE(dir.read("dane/o.ics").find("DTSTART;VALUE=DATE:20270308"), std::string::npos);
    }
}

}  // namespace
}  // namespace schedule_test
