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
         {"Rotacja", "Apteki w kolejności rotacji:", "> APTEKA A", "  APTEKA B", "  APTEKA C", "Od dnia",
          "01.03.2024", "Do dnia", "31.03.2024", "Dni jednego dyżuru  1", "Aptek na dyżur      1",
          "(•) wszystkie", "( ) robocze",
          // The preview line, wrapped in its two rows.
          "Powstanie 31 dyżurów od 01.03.2024 do 31.03.2024; 1 zastąpi", "istniejący; 1 bez zmian"}) {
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
        program.reset();
        clean();
        seen.clear();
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

}  // namespace
}  // namespace shell_test
