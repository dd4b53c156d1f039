#include "schedule/rotation_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "program_screen.h"
#include "roster/record_bytes.h"

namespace shell_test {
namespace {

using namespace text::literals;

// The program on 20.3.2024 with three pharmacies and a roster holding the duty of 1.3.2024 as a March
// rotation makes it, and one on 2.3.2024 that the rotation gives to another pharmacy.
class RotationDialogTest : public ProgramScreen {
  protected:
    RotationDialogTest() {
        dir.write("lista.apt", std::string("DYŻUR WŁASNY\r\nAPTEKA A\r\nAPTEKA B\r\nAPTEKA C\r\n"_cp));
        dir.write("dyzury.dyz", roster_bytes::recordBytes({1, 3, 2024}, "APTEKA A") +
                                    roster_bytes::recordBytes({2, 3, 2024}, "APTEKA X"));
    }
    // Opens "Rotacja..." from the Grafik menu and types the period into its two date lines.
    void openAndTypeMarch() {
        term.pushKeys({tv::kbAltG, tv::kbEnter});
        for (int i = 0; i < 5; ++i) term.pushKey(tv::kbTab);
        term.pushText("01.03.2024");
        term.pushKey(tv::kbTab);
        term.pushText("31.03.2024");
        term.pushKey(tv::kbTab);
    }
};

TEST_F(RotationDialogTest, ShowsThePharmaciesInOrderAndWhatOkWillDo) {
    startProgram();
    openAndTypeMarch();
    run();
    const std::string dialog = term.text(tv::Rect(0, 0, 80, 25));
    for (std::string_view shown :
         {"Rotacja", "Apteki w kolejności rotacji (> zaczyna, - pominięta):", "> APTEKA A", "  APTEKA B",
          "  APTEKA C", "Od dnia:", "01.03.2024", "Do dnia:", "31.03.2024", "Dni jednego dyżuru:    1",
          "Aptek na dyżur:        1", "(•) wszystkie", "( ) robocze",
          // The preview line, wrapped in its two rows.
          "Powstanie 31 dyżurów od 01.03.2024 do 31.03.2024; 1 zastąpi istniejący; 1", "bez zmian"}) {
        EXPECT_NE(dialog.find(shown), std::string::npos) << shown << "\n" << dialog;
    }
    EXPECT_EQ(dialog.find("DYŻUR WŁASNY"), std::string::npos);
    EXPECT_FALSE(roster().Modified);
}

TEST_F(RotationDialogTest, OkStoresTheDutiesAndFocusesTheDutyInForceAgain) {
    startProgram();
    openAndTypeMarch();
    // OK, then Tak for the duty that differs, then the closing notice.
    term.pushKeys({tv::kbEnter, tv::kbEnter, tv::kbEnter});
    run();
    ASSERT_EQ(roster().Duties.count(), 31u);
    EXPECT_TRUE(roster().Modified);
    EXPECT_EQ(roster().Duties.record(0).Line1.text(), "APTEKA A");
    EXPECT_EQ(roster().Duties.record(1).Line1.text(), "APTEKA B");
    // 20.3.2024 is the twentieth duty: A, B, C round the cycle give B.
    EXPECT_EQ(CurrentDuty.date(), (roster::DutyDate{20, 3, 2024}));
    EXPECT_EQ(CurrentDuty.Line1.text(), "APTEKA B");
    EXPECT_EQ(roster().focused, 19);
}

// A period that reaches past the years the roster's outputs hold is refused in the words every part uses.
TEST_F(RotationDialogTest, APeriodPastThePublishedYearsIsRefused) {
    startProgram();
    term.pushKeys({tv::kbAltG, tv::kbEnter});
    for (int i = 0; i < 5; ++i) term.pushKey(tv::kbTab);
    term.pushText("25.12.2999");
    term.pushKey(tv::kbTab);
    term.pushText("01.01.3000");
    term.pushKey(tv::kbTab);
    term.pushKey(tv::kbEnter);
    run();
    const std::string shown = boxWords + term.text(tv::Rect(0, 0, 80, 25));
    EXPECT_NE(shown.find("Data 01.01.3000 poza zakresem lat"), std::string::npos) << shown;
    EXPECT_EQ(roster().Duties.count(), 2u);
    EXPECT_FALSE(roster().Modified);
}

TEST_F(RotationDialogTest, ConflictsAreNamedAndACancelledQuestionChangesNothing) {
    startProgram();
    openAndTypeMarch();
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_NE(
        boxWords.find("1 dyżur tych samych dni ma inne linie: 02.03.2024. Zastąpić? (Nie: dodaj tylko nowe)"),
        std::string::npos)
        << boxWords;
    EXPECT_EQ(roster().Duties.count(), 2u);
    EXPECT_FALSE(roster().Modified);
}

// Monday to Friday of a week without a holiday holds no day off: nothing would come of it, so OK says why
// and changes nothing.
TEST_F(RotationDialogTest, APeriodWithoutADayOfTheKindIsRefusedWithItsReason) {
    startProgram();
    term.pushKeys({tv::kbAltG, tv::kbEnter});
    for (int i = 0; i < 5; ++i) term.pushKey(tv::kbTab);
    term.pushText("11.03.2024");
    term.pushKey(tv::kbTab);
    term.pushText("15.03.2024");
    term.pushKeys({tv::kbTab, tv::kbTab, tv::kbTab, tv::kbDown, tv::kbDown, tv::kbEnter});
    run();
    EXPECT_TRUE(boxSaid("Od 11.03.2024 do 15.03.2024 nie ma dnia rotacji (dni wolne)")) << boxWords;
    EXPECT_FALSE(wasSeen("Powstanie 0")) << seen;
    EXPECT_EQ(roster().Duties.count(), 2u);
    EXPECT_FALSE(roster().Modified);
}

TEST_F(RotationDialogTest, TheSpreadsheetDialogsListCsvFiles) {
    dir.write("grafik.csv", "01.04.2024;APTEKA C\r\n");
    dir.write("inny.dyz", "");
    for (bool down : {false, true}) {
        SCOPED_TRACE(down);
        startOver();
        startProgram();
        term.pushKey(tv::kbAltG);
        if (down) term.pushKey(tv::kbDown);
        term.pushKeys({tv::kbDown, tv::kbEnter});
        run();
        EXPECT_TRUE(wasSeen(down ? "Eksport do arkusza" : "Import z arkusza")) << seen;
        EXPECT_TRUE(wasSeen("grafik.csv")) << seen;
        EXPECT_FALSE(wasSeen("inny.dyz")) << seen;
    }
    // Importing the file stores its duty.
    program.reset();
    clean();
    startProgram();
    term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbEnter, tv::kbEnter, tv::kbEnter});
    run();
    ASSERT_EQ(roster().Duties.count(), 3u);
    EXPECT_EQ(roster().Duties.record(2).Line1.text(), "APTEKA C");
    EXPECT_TRUE(roster().Modified);
}

// A county's table with the pharmacies' addresses fills the roster and the details file at once; the
// pharmacy list keeps its bytes.
TEST_F(RotationDialogTest, ImportingATableWithAddressesWritesThePharmaciesDetails) {
    const std::string list = dir.read("lista.apt");
    dir.write("grafik.csv", "Data;Nazwa;Adres;Telefon\r\n01.04.2024;Apteka C;ul. Długa 5;58 123\r\n");
    startProgram();
    term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbEnter, tv::kbEnter});
    run();
    EXPECT_TRUE(wasSeen("Zmienione dane aptek: 1.")) << seen;
    term.pushKey(tv::kbEnter);
    run();
    ASSERT_EQ(roster().Duties.count(), 3u);
    EXPECT_EQ(roster().Duties.record(2).Line1.text(), "APTEKA C");
    EXPECT_EQ(dir.read("apteki.csv"),
              "\xEF\xBB\xBFNazwa;Adres;Telefon;Uwagi\r\nAPTEKA C;ul. Długa 5;58 123;\r\n");
    EXPECT_EQ(dir.read("lista.apt"), list);
}

// The period's lines take a date as the command line does, and show it as DD.MM.RRRR.
TEST_F(RotationDialogTest, ThePeriodTakesTheCommandLinesDateForms) {
    struct Case {
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {"1.3.2024", "31.3.2024", "Powstanie 31 dyżurów od 01.03.2024 do 31.03.2024"},
        {"01.03.2024", "2024-03-31", "Powstanie 31 dyżurów od 01.03.2024 do 31.03.2024"},
        {"2024-03-01", "2.3.2024", "Powstaną 2 dyżury od 01.03.2024 do 02.03.2024"},
        {"1.13.2024", "31.3.2024", "Błędna data początku (wpisz D.M.RRRR albo RRRR-MM-DD)"},
        {"1.3.2024", "31.3.24", "Błędna data końca (wpisz D.M.RRRR albo RRRR-MM-DD)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        startOver();
        startProgram();
        term.pushKeys({tv::kbAltG, tv::kbEnter});
        for (int i = 0; i < 5; ++i) term.pushKey(tv::kbTab);
        term.pushText(c.from);
        term.pushKey(tv::kbTab);
        term.pushText(c.to);
        term.pushKey(tv::kbTab);
        run();
        EXPECT_NE(term.text(tv::Rect(0, 0, 80, 25)).find(c.says), std::string::npos)
            << term.text(tv::Rect(0, 0, 80, 25));
    }
}

// Today (20.3.2024) the roster has no duty in force: the period proposed is this year's.
TEST_F(RotationDialogTest, TheProposedPeriodIsThisYearsWhenTheRosterHasNoDutyToday) {
    startProgram();
    term.pushKeys({tv::kbAltG, tv::kbEnter});
    run();
    EXPECT_TRUE(wasSeen("Od dnia:        01.01.2024")) << seen;
    EXPECT_TRUE(wasSeen("Do dnia:        31.12.2024")) << seen;
}

TEST(RotationYear, IsThisYearUnlessTheRosterHasADutyInForceToday) {
    const sys::Date today{2024, 3, 20};
    struct Case {
        const char* what;
        std::vector<roster::DutyDate> starts;
        int year;
    } cases[] = {
        {"no duties", {}, 2024},
        {"ended before today", {{1, 3, 2024}, {2, 3, 2024}}, 2024},
        {"a duty in force", {{1, 3, 2024}, {19, 3, 2024}, {20, 3, 2024}, {21, 3, 2024}}, 2025},
        {"only later duties", {{1, 4, 2024}, {2, 4, 2024}}, 2024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        roster::DutyCollection duties;
        for (const roster::DutyDate& start : c.starts) {
            roster::DutyRecord duty;
            duty.setDate(start);
            duties.insert(duty);
        }
        EXPECT_EQ(schedule::proposedRotationYear(duties, today), c.year);
    }
}

// Each name is shown whole, with the mark of the one that starts or of one left out before it.
TEST(RotationListText, ShowsWholeNamesAndTheirMarks) {
    const std::string longest(40, 'N');
    schedule::RotationList list(tv::Rect(0, 0, 43, 8), nullptr, {"APTEKA A", longest, "APTEKA C"});
    list.focusItemNum(2);
    list.toggleFocused();
    const int width = list.size.x;
    EXPECT_EQ(list.getText(0, width), "> APTEKA A");
    EXPECT_EQ(list.getText(1, width), "  " + longest);
    EXPECT_EQ(list.getText(2, width), "- APTEKA C");
    list.focusItemNum(1);
    list.startAtFocused();
    EXPECT_EQ(list.getText(0, width), "  APTEKA A");
    EXPECT_EQ(list.getText(1, width), "> " + longest);
}

}  // namespace
}  // namespace shell_test
