#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shared/commands.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

class MenusTest : public ShellFixture {
  protected:
    MenusTest() { dir.write("apteka.ini", kSettings); }

    // A fresh program for each case of a table, so nothing of one case carries over to the next.
    void restart() {
        clean();
        log.clear();
        program.reset();
        dir.write("apteka.ini", kSettings);
        start();
        // Starting the program may log entries of its own; clearing again makes log[0] the first
        // effect of the key under test.
        log.clear();
    }
};

TEST_F(MenusTest, MenuBarShowsTheSixSubmenusWithTheirHotLetters) {
    start();
    run();
    // The two leading blanks are part of the expected text, so the comparison also fixes the
    // columns used below: "Dyżur" starts at 2, "Wysyłanie" at 10.
    EXPECT_EQ(trimmed(row(0)), "  Dyżur   Wysyłanie   Apteki   Okna   Pomoc  Grafik");
    // Black on gray, the hot letters red on gray.
    struct Cell {
        // Hot letters and plain ones are sampled side by side. In "Wysyłanie" the hot letter is
        // the second, at column 11, so columns 10 and 12 must be plain; column 79 shows that the
        // bar's colour reaches the screen's edge.
        int x;
        std::uint8_t attr;
    } cells[] = {{2, 0x74},  {3, 0x70},  {10, 0x70}, {11, 0x74}, {12, 0x70}, {22, 0x74},
                 {31, 0x74}, {38, 0x74}, {39, 0x70}, {45, 0x74}, {46, 0x70}, {79, 0x70}};
    for (const Cell& c : cells) EXPECT_EQ(term.attr(c.x, 0), c.attr) << "column " << c.x;
}

TEST_F(MenusTest, EachSubmenuOpensByItsAltKeyWithItsItemsAndKeyTexts) {
    struct Case {
        std::uint16_t key;
        int left;  // the column of the box's left border
        std::vector<std::string> rows;
        int title = -1;  // a cell of the submenu's title in the bar; -1: the one left of the box
    } cases[] = {
        {tv::kbAltD,
         2,
         {"┌────────────────────┐", "│ Nowa Lista         │", "│ Odczytaj Listę  F3 │",
          "│ Zapisz Listę    F2 │", "├────────────────────┤", "│ Kasuj Linię  Alt-K │",
          "│ Czyść Cały   Alt-C │", "│ Wstaw Dyżur  Alt-W │", "│ Usuń Dyżur   Alt-R │",
          "├────────────────────┤", "│ Wyjście      Alt-X │", "└────────────────────┘"}},
        {tv::kbAltY,
         10,
         {"┌─────────────────────────────┐", "│ Wyślij Dyżur          Alt-Q │",
          "│ Wyślij Tekst          Alt-T │", "│ Wyślij Własny Dyżur   Alt-L │",
          "└─────────────────────────────┘"}},
        {tv::kbAltA,
         22,
         {"┌──────────────────────────┐", "│ Dodaj Nową Aptekę  Alt-N │", "│ Usuń Aptekę        Alt-U │",
          "│ Modyfikuj Aptekę   Alt-M │", "│ Adres i telefon...       │", "├──────────────────────────┤",
          "│ Ustaw Własny Dyżur       │", "└──────────────────────────┘"}},
        {tv::kbAltO,
         31,
         {"┌──────────────────────┐", "│ Następne          F6 │", "│ Poprzednie  Shift-F6 │",
          "└──────────────────────┘"}},
        {tv::kbAltP,
         38,
         {"┌──────────────────────┐", "│ Działanie programu   │", "│ Opis okienek         │",
          "│ Opis menu            │", "│ Jak utworzyć dyżur   │", "│ Jak utworzyć listę   │",
          "│ Menu Grafik          │", "│ Dane apteki          │", "├──────────────────────┤",
          "│ Kontakt telefoniczny │", "└──────────────────────┘"}},
        // The widest box, moved left to fit the screen.
        {tv::kbAltG,
         44,
         {"┌─────────────────────────────────┐", "│ Rotacja...                      │",
          "│ Import z arkusza...             │", "│ Eksport do arkusza...           │",
          "├─────────────────────────────────┤", "│ Drukuj grafik miesiąca...       │",
          "│ Ogłoszenie na drzwi...          │", "│ Eksport do kalendarza (.ics)... │",
          "│ Eksport strony WWW...           │", "├─────────────────────────────────┤",
          "│ Godziny dyżuru...               │", "└─────────────────────────────────┘"},
         44},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        term.pushKey(c.key);
        run();
        const int width = static_cast<int>(text::utf8ToCp852(c.rows[0]).size());
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(term.textAt(c.left, 1 + static_cast<int>(i), width), c.rows[i]) << "row " << i;
        // The submenu's title is highlighted in the bar: black on green.
        EXPECT_EQ(term.attr(c.title >= 0 ? c.title : c.left - 1, 0), 0x20);
    }
}

TEST_F(MenusTest, StatusLineShowsItsThreeKeys) {
    start();
    run();
    EXPECT_EQ(trimmed(row(24)), " Alt-X Wyjście  Alt-T Wysłanie tekstu  F10 Menu");
    // The key names, such as "Alt-X" at columns 1 to 5, are red throughout, and their descriptions
    // are black.
    struct Cell {
        int x;
        std::uint8_t attr;
    } cells[] = {{1, 0x74}, {5, 0x74}, {7, 0x70}, {16, 0x74}, {22, 0x70}, {39, 0x74}, {43, 0x70}};
    for (const Cell& c : cells) EXPECT_EQ(term.attr(c.x, 24), c.attr) << "column " << c.x;
}

TEST_F(MenusTest, KeysGiveTheirCommandsToTheSelectedWindow) {
    struct Case {
        std::uint16_t key;
        std::uint16_t command;
    } cases[] = {{tv::kbF3, cmOpenRoster},    {tv::kbF2, cmSaveRoster},       {tv::kbAltK, cmClearLine},
                 {tv::kbAltC, cmClearEditor}, {tv::kbAltW, cmInsertDuty},     {tv::kbAltR, cmDeleteDuty},
                 {tv::kbAltQ, cmSendDuty},    {tv::kbAltT, cmSendText},       {tv::kbAltL, cmSendOwnDuty},
                 {tv::kbAltN, cmAddPharmacy}, {tv::kbAltU, cmDeletePharmacy}, {tv::kbAltM, cmModifyPharmacy},
                 {tv::kbF6, cmNextWindow},    {tv::kbShiftF6, cmPrevWindow},  {tv::kbAltX, cmExit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        restart();
        term.pushKey(c.key);
        run();
        // Guards log[0] below: a key that reached no window leaves the log empty.
        ASSERT_FALSE(log.empty());
        // The command reaches the window once as a command, before anything else it causes.
        EXPECT_EQ(log[0], "b cmd " + std::to_string(c.command));
        // Alt-T and Alt-X stand both in a menu and on the status line, so a command sent from each
        // place would be counted twice here.
        EXPECT_EQ(std::count(log.begin(), log.end(), log[0]), 1);
    }
}

TEST_F(MenusTest, ItemsWithoutKeysAreChosenInTheirMenus) {
    struct Case {
        std::initializer_list<std::uint16_t> keys;
        std::uint16_t command;
    } cases[] = {
        {{tv::kbAltD, tv::kbEnter}, cmNewRoster},
        {{tv::kbAltY, tv::kbDown, tv::kbEnter}, cmSendText},
        {{tv::kbF10, tv::kbRight, tv::kbRight, tv::kbDown, tv::kbUp, tv::kbEnter}, cmSetOwnDuty},
        {{tv::kbF10, tv::kbLeft, tv::kbLeft, tv::kbLeft, tv::kbEnter, tv::kbEnter}, cmNextWindow},
        {{tv::kbAltA, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbEnter}, cmPharmacyDetails},
        {{tv::kbAltG, tv::kbEnter}, cmRotation},
        {{tv::kbAltG, tv::kbDown, tv::kbEnter}, cmImportCsv},
        {{tv::kbAltG, tv::kbDown, tv::kbDown, tv::kbEnter}, cmExportCsv},
        {{tv::kbAltG, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbEnter}, cmPrintSchedule},
        {{tv::kbAltG, tv::kbUp, tv::kbUp, tv::kbUp, tv::kbUp, tv::kbEnter}, cmDoorNotice},
        {{tv::kbAltG, tv::kbUp, tv::kbUp, tv::kbUp, tv::kbEnter}, cmExportCalendar},
        {{tv::kbF10, tv::kbLeft, tv::kbDown, tv::kbUp, tv::kbUp, tv::kbEnter}, cmExportWebPage},
        {{tv::kbF10, tv::kbLeft, tv::kbDown, tv::kbUp, tv::kbEnter}, cmDutyHours},
        {{tv::kbAltD, tv::kbUp, tv::kbEnter}, cmExit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        restart();
        term.pushKeys(c.keys);
        run();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], "b cmd " + std::to_string(c.command));
    }
}

}  // namespace
}  // namespace shell_test
