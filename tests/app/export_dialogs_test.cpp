// The Grafik menu's exports on the program's screen: which files they may write, what they ask first,
// and what every way out of their dialogs says.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "display/own_duty_text.h"
#include "pharmacies/pharmacy_list_file.h"
#include "program_screen.h"
#include "roster/recovery_file.h"
#include "roster/roster_file.h"
#include "shared/settings_file.h"
#include "sys/directory_lock.h"
#include "sys/output_file.h"
#include "text/cp852.h"
#include "tv/core/keys.h"

namespace shell_test {
namespace {

using namespace text::literals;

// The program on 20.3.2024 with a pharmacy list and three duties, one kept in small letters by an old
// roster, beside another folder with someone's file in it.
class ExportDialogsTest : public ProgramScreen {
  protected:
    ExportDialogsTest() : outside_(dir.path() + "-outside") {
        dir.write("dyzury.dyz", record(1, 3, 2024, "APTEKA NR 1", "") +
                                    record(15, 3, 2024, "apteka pod łabędziem", "") +
                                    record(1, 4, 2024, "APTEKA NR 3", ""));
        dir.write("lista.apt",
                  "APTEKA NR 1\r\nAPTEKA NR 3\r\nAPTEKA NR 7\r\nAPTEKA POD \x9D"
                  "AB\xA8"
                  "DZIEM\r\n");
        dir.write("wlasne.apt", "APTEKA\r\n\r\n\r\n\r\n");
        dir.write("dyz0A.hlp", "help\r\n");
        std::filesystem::create_directory(outside_);
        dir.write(outsideName() + "/victim.txt", "victim");
        term.setIdleHook([this] {
            look();
            // Appended in two steps: GCC 12 at -O3 sees a false overlap in std::string's operator+.
            said += '|';
            said += wordsIn(kWideTextLeft, kWideTextTop, kWideTextWidth, kBoxTextRows);
            cursors.push_back(term.cursorVisible() ? term.cursor() : tv::Point{-1, -1});
            // The answer to the question, given once it is on the screen.
            if (answer && onScreen("Zastąpić?")) {
                term.pushKey(*answer);
                answer.reset();
            }
        });
    }
    ~ExportDialogsTest() override { std::filesystem::remove_all(outside_); }

    std::string outsideName() const { return "../" + std::filesystem::path(outside_).filename().string(); }
    // The words of the wide box in which the Grafik menu's dialogs say what happened, and ask.
    bool saidInBox(std::string_view utf8) const { return said.find(utf8) != std::string::npos; }

    // The keys that open each export's dialog and bring the cursor to its file line, the text there
    // selected so typing replaces it.
    struct Export {
        const char* name;
        std::function<void(tv::HeadlessBackend&)> toFileLine;
    };
    static std::vector<Export> exports() {
        auto grafik = [](tv::HeadlessBackend& t, int down) {
            t.pushKey(tv::kbAltG);
            for (int i = 0; i < down; ++i) t.pushKey(tv::kbDown);
            t.pushKey(tv::kbEnter);
        };
        return {{"csv", [=](tv::HeadlessBackend& t) { grafik(t, 2); }},
                {"notice", [=](tv::HeadlessBackend& t) { grafik(t, 4), t.pushKey(tv::kbTab); }},
                {"calendar", [=](tv::HeadlessBackend& t) { grafik(t, 5); }},
                {"web", [=](tv::HeadlessBackend& t) { grafik(t, 6), t.pushKey(tv::kbTab); }}};
    }

    static constexpr int kWideTextLeft = 13;
    static constexpr int kWideTextTop = 10;
    static constexpr int kWideTextWidth = 54;
    std::string said;
    std::vector<tv::Point> cursors;
    std::optional<std::uint16_t> answer;
    std::string outside_;
};

TEST_F(ExportDialogsTest, NoDialogWritesOverADataFileOfTheFolder) {
    std::filesystem::create_symlink("dyzury.dyz", "wyniki.pdf");
    startProgram();
    run();
    const auto before = files();
    for (const Export& e : exports()) {
        for (const char* name : {"dyzury.dyz", "LISTA.APT", "apteka.ini", "wlasne.apt", "dyz0A.hlp",
                                 "odzysk.dyz", "inny.DYZ", ".dyzury.lock", "wyniki.pdf"}) {
            SCOPED_TRACE(std::string(e.name) + " " + name);
            said.clear();
            e.toFileLine(term);
            term.pushText(name);
            term.pushKey(tv::kbEnter);
            run();
            const std::string why = std::string(name) == "wyniki.pdf" ? "prowadzi do pliku danych programu"
                                                                      : "to plik danych programu";
            EXPECT_TRUE(saidInBox("Nie można zapisać do pliku " + std::string(name) + ": " + why)) << said;
            EXPECT_FALSE(saidInBox("Zapisano")) << said;
            EXPECT_EQ(files(), before);
        }
    }
}

TEST_F(ExportDialogsTest, AnotherExistingFileIsReplacedOnlyAfterTak) {
    startProgram();
    run();
    const std::string victim = outsideName() + "/victim.txt";
    for (const Export& e : exports()) {
        SCOPED_TRACE(e.name);
        dir.write(victim, "victim");
        for (std::uint16_t key : {tv::kbEsc, std::uint16_t('n'), std::uint16_t('t')}) {
            said.clear();
            e.toFileLine(term);
            term.pushText(victim);
            term.pushKey(tv::kbEnter);
            answer = key;
            run();
            EXPECT_TRUE(saidInBox("Plik " + victim + " już istnieje. Zastąpić?")) << said;
            EXPECT_FALSE(answer) << "no question";
            if (key != 't') {
                EXPECT_EQ(dir.read(victim), "victim");
                EXPECT_FALSE(saidInBox("Zapisano")) << said;
            }
        }
        EXPECT_NE(dir.read(victim), "victim");
        EXPECT_TRUE(saidInBox("Zapisano") || boxSaid("Zapisano")) << said << boxWords;
    }
}

TEST_F(ExportDialogsTest, ANewFileIsWrittenWithoutAQuestion) {
    startProgram();
    run();
    for (const Export& e : exports()) {
        SCOPED_TRACE(e.name);
        said.clear();
        boxWords.clear();
        const std::string name = outsideName() + "/nowy-" + e.name;
        e.toFileLine(term);
        term.pushText(name);
        term.pushKey(tv::kbEnter);
        run();
        EXPECT_FALSE(saidInBox("Zastąpić")) << said;
        EXPECT_TRUE(saidInBox("Zapisano") || boxSaid("Zapisano")) << said << boxWords;
        EXPECT_TRUE(dir.exists(name));
    }
}

TEST_F(ExportDialogsTest, TheCsvExportOpensWithTheCursorInAnEmptyName) {
    dir.write("stary.csv", "old");
    startProgram();
    run();
    cursors.clear();
    term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbDown, tv::kbEnter});
    run();
    // The name line of the dialog at (14, 4) on the desktop: its own (4, 3, 34, 4).
    ASSERT_TRUE(wasSeen("Eksport do arkusza"));
    ASSERT_FALSE(cursors.empty());
    EXPECT_EQ(cursors.front(), (tv::Point{19, 8}));
    EXPECT_EQ(term.textAt(18, 8, 30), std::string(30, ' '));
    const std::string screen = seen.substr(seen.rfind("Eksport do arkusza"));
    EXPECT_NE(screen.find("stary.csv"), std::string::npos) << screen;  // listed, not in the line
    // What is typed goes into the line, and Enter writes the file and says so.
    term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbDown, tv::kbEnter});
    term.pushText("nowy.csv");
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_TRUE(boxSaid("Zapisano 3 dyżury do pliku nowy.csv.")) << boxWords;
    EXPECT_EQ(dir.read("nowy.csv").substr(0, 3), "\xEF\xBB\xBF");
    // A name ending in .xlsx gets a workbook (a ZIP package).
    term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbDown, tv::kbEnter});
    term.pushText("grafik.xlsx");
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_TRUE(boxSaid("Zapisano 3 dyżury do pliku grafik.xlsx.")) << boxWords;
    EXPECT_EQ(dir.read("grafik.xlsx").substr(0, 4), "PK\x03\x04");
}

TEST_F(ExportDialogsTest, EveryWayOutOfTheCsvExportSaysWhyNothingWasWritten) {
    std::filesystem::create_directory("archiwum");
    startProgram();
    run();
    const auto before = files();
    struct Case {
        const char* what;
        std::vector<std::uint16_t> keys;  // after the dialog opened
        const char* told;                 // in the usual box
    } cases[] = {
        {"Enter at once", {tv::kbEnter}, "Nie podano nazwy pliku."},
        {"a name typed and rubbed out", {'x', tv::kbBack, tv::kbEnter}, "Nie podano nazwy pliku."},
        // The list holds the folder archiwum and ".."; neither is a file to write.
        {"a folder of the list",
         {tv::kbTab, tv::kbDown, tv::kbEnter},
         "Wybrana pozycja nie jest zwykłym plikiem: wpisz nazwę albo wybierz plik z listy."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxWords.clear();
        term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbDown, tv::kbEnter});
        for (std::uint16_t key : c.keys) term.pushKey(key);
        run();
        EXPECT_TRUE(boxSaid(c.told)) << boxWords;
        EXPECT_EQ(files(), before);
    }
}

// The import's dialog shares the choice: a confirmed entry that is no file is said, not passed over.
TEST_F(ExportDialogsTest, TheCsvImportSaysWhenTheEntryChosenIsNoFile) {
    std::filesystem::create_directory("archiwum");
    startProgram();
    run();
    term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbEnter});
    run();
    EXPECT_TRUE(wasSeen("nie dostępne")) << seen.substr(seen.size() - 2100);
    term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbEnter, tv::kbEnter});
    run();
    EXPECT_TRUE(boxSaid("Wybrana pozycja nie jest zwykłym plikiem: wpisz nazwę albo wybierz plik z listy."))
        << boxWords;
    EXPECT_EQ(roster().Duties.count(), 3u);
}

// The import's dialog refuses what dyzury-grafik refuses, with the row, and reads a short file in
// Windows-1250 as it does.
TEST_F(ExportDialogsTest, TheCsvImportRefusesNamesThatDoNotFitAndReadsAOneRowWindows1250File) {
    dir.write("piec.csv", "Od;Apteka;Apteka;Apteka;Apteka;Apteka\n02.01.2027;A;B;C;D;E\n");
    startProgram();
    run();
    term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbEnter, tv::kbEnter});
    run();
    EXPECT_TRUE(boxSaid("piec.csv, wiersz 2: apteka E nie mieści się: wszystkie 4 linie są zajęte"))
        << boxWords;
    EXPECT_EQ(roster().Duties.count(), 3u);
    std::filesystem::remove("piec.csv");
    dir.write("jeden.csv",
              "1.5.2027;apteka pod or\xB3"
              "em\n");
    term.pushKeys({tv::kbEnter, tv::kbAltG, tv::kbDown, tv::kbEnter, tv::kbEnter});
    run();
    EXPECT_TRUE(boxSaid("Dodano 1 dyżur, zastąpiono 0.")) << boxWords;
    ASSERT_EQ(roster().Duties.count(), 4u);
    EXPECT_EQ(roster().Duties.record(3).line(0).text(),
              "APTEKA POD OR\x9D"
              "EM");
}

TEST_F(ExportDialogsTest, TheCalendarsPharmacyIsChosenFromTheList) {
    startProgram();
    run();
    term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbEnter});
    run();
    const std::string dialog = seen.substr(seen.rfind("Eksport do kalendarza"));
    for (const char* row : {"Plik (.ics):", "dyzury.ics", "Dyżury apteki:", "(wszystkie apteki)",
                            "APTEKA NR 1", "APTEKA NR 3", "APTEKA NR 7", "APTEKA POD ŁABĘDZIEM"})
        EXPECT_NE(dialog.find(row), std::string::npos) << row << "\n" << dialog;
    // The list's name matches the duty an old roster keeps in small letters.
    said.clear();
    term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbEnter});
    term.pushKeys({tv::kbTab, tv::kbEnd, tv::kbEnter});
    run();
    EXPECT_TRUE(saidInBox("Zapisano 1 dyżur apteki APTEKA POD ŁABĘDZIEM do pliku dyzury.ics.")) << said;
    const std::string ics = dir.read("dyzury.ics");
    EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20240315"), std::string::npos) << ics;
    EXPECT_EQ(ics.find("APTEKA NR 1"), std::string::npos) << ics;
}

TEST_F(ExportDialogsTest, ACalendarOfAPharmacyWithoutDutiesIsRefusedAndTouchesNoFile) {
    dir.write("dyzury.ics", "a calendar of 731 duties");
    startProgram();
    run();
    const auto before = files();
    term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbEnter});
    // The third pharmacy of the list, after every one.
    term.pushKeys({tv::kbTab, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbEnter});
    run();
    EXPECT_TRUE(saidInBox("Apteka APTEKA NR 7 nie ma dyżurów w grafiku; niczego nie zapisano.")) << said;
    EXPECT_FALSE(saidInBox("Zastąpić")) << said;
    EXPECT_EQ(files(), before);
}

// Every name a subsystem keeps in the folder is one that no output replaces.
TEST(DataFileNames, EveryFixedNameOfTheProgramIsADataFile) {
    for (std::string_view name : std::initializer_list<std::string_view>{
             shared::kSettingsFile, pharmacies::kPharmacyListFile, roster::kDefaultRosterFile,
             display::kOwnDutyFile, roster::kRecoveryFile, sys::kDirectoryLockFile})
        EXPECT_TRUE(sys::isDataFileName(name)) << name;
}

}  // namespace
}  // namespace shell_test
