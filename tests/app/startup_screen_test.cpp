// The whole program's screen at start-up and the road of one duty through its windows, as a person
// sees them on the 80x25 screen.
#include <gtest/gtest.h>

#include <string>

#include "app/desktop_windows.h"
#include "roster/duty_record.h"
#include "shared/program_state.h"
#include "shell_fixture.h"
#include "support/test_clock.h"
#include "text/cp852.h"
#include "tv/core/keys.h"

namespace shell_test {
namespace {

class StartupScreenTest : public ShellFixture {
  protected:
    StartupScreenTest() : guard(clock) {
        dir.write("apteka.ini", "Port COM=1\r\nTryb=2\r\nCOM1=/nonexistent/com1\r\n");
        dir.write("lista.apt", text::utf8ToCp852("APTEKA NR 1") + "\r\n" + text::utf8ToCp852("DYŻUR WŁASNY") +
                                   "\r\n" + text::utf8ToCp852("APTEKA POD ORŁEM") + "\r\n");
        dir.write("dyzury.dyz", record(1, 3, 2024, "APTEKA NR 1", "") +
                                    record(10, 3, 2024, "APTEKA POD ORŁEM", "APTEKA NR 1"));
    }

    std::string screenText() const { return term.text(tv::Rect(0, 0, 80, 25)); }

    // Rows as written in the test, each padded with blanks to the 80 columns of the screen.
    static std::string screenOf(std::initializer_list<std::string_view> rows) {
        std::string out;
        for (std::string_view r : rows) {
            if (!out.empty()) out += '\n';
            out += r;
            std::size_t cells = 0;
            for (unsigned char c : r) cells += (c & 0xC0) != 0x80;
            out.append(80 - cells, ' ');
        }
        return out;
    }

    testing_support::TestClock clock{{2024, 3, 15}};
    testing_support::ClockGuard guard;
};

TEST_F(StartupScreenTest, FourWindowsTileTheScreenWithTheDutyInForceShown) {
    start(app::openDesktopWindows);
    run();
    const std::string expected = screenOf({
        "  Dyżur   Wysyłanie   Apteki   Okna   Pomoc  Grafik",
        "╔══════ KALENDARZ ═══════╗┌─── LISTA DYZURÓW ────┐┌────────── APTEKI ──────────┐",
        "║  Marzec      2024 ▲▼   ║│  1. 3.2024           ││ DYŻUR WŁASNY               │",
        "║  Ni Po Wt Śr Cz Pi So  ║│ 10. 3.2024           ││ APTEKA NR 1                │",
        "║                  1  2  ║│                      ││ APTEKA POD ORŁEM           │",
        "║   3  4  5  6  7  8  9  ║│                      ││                            │",
        "║  10 11 12 13 14 15 16  ║│                      ││                            │",
        "║  17 18 19 20 21 22 23  ║│                      ││                            │",
        "║  24 25 26 27 28 29 30  ║│                      ││                            │",
        "║  31                    ║│                      ││                            │",
        "╚════════════════════════╝└──────────────────────┘└────────────────────────────┘",
        "┌─────────────────────────────────── DYŻUR ────────────────────────────────────┐",
        "│                                                                              │",
        "│    Początek dyżuru   10. 3.2024                            WSTAW DYŻUR  ▄    │",
        "│                                                           ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀    │",
        "│                                                           USUŃ DYŻUR    ▄    │",
        "│    1  APTEKA POD ORŁEM                          (•)       ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀    │",
        "│    2  APTEKA NR 1                               ( )        ZAPISZ LISTĘ ▄    │",
        "│    3                                            ( )       ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀    │",
        "│    4                                            ( )       CZYŚĆ CAŁY    ▄    │",
        "│                                                           ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀    │",
        "│      WYŚLIJ  ▄    WYŚLIJ TEKST ▄                           KASUJ LINIĘ  ▄    │",
        "│      ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀                          ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀    │",
        "└──────────────────────────────────────────────────────────────────────────────┘",
        " Alt-X Wyjście  Alt-T Wysłanie tekstu  F10 Menu",
    });
    EXPECT_EQ(screenText(), expected);

    // Colours a person tells the windows by: the selected calendar has a bright double frame on cyan,
    // the others a single frame; today (15th) stands out; the editor's lines are white on blue.
    EXPECT_EQ(term.attr(0, 1), 0x3F);               // calendar frame, active
    EXPECT_EQ(term.attr(26, 1), 0x17);              // roster frame, passive blue window
    EXPECT_EQ(term.attr(0, 11), 0x70);              // editor frame, passive dialog colours
    EXPECT_NE(term.attr(18, 6), term.attr(15, 6));  // the 15th against the 14th
    EXPECT_EQ(term.attr(7, 16), 0x1F);              // editor line 1
    EXPECT_EQ(term.attr(2, 0), 0x74);               // hot letter of "Dyżur" in the menu bar
}

TEST_F(StartupScreenTest, AChosenPharmacyAndAPickedDayLandInTheEditorAndTheStoredDutyInTheList) {
    start(app::openDesktopWindows);
    term.pushKey(tv::kbAltC);  // clear the lines of the duty in force
    // A click on the 22nd of the calendar (selected at start), then APTEKI: the first click selects
    // the window, the next one focuses a row, Enter chooses it.
    term.click(18, 7);
    term.click(60, 3);
    term.click(60, 5);
    term.pushKey(tv::kbEnter);
    term.pushKey(tv::kbAltW);
    run();
    EXPECT_NE(row(4).find("22. 3.2024"), std::string::npos) << screenText();
    // Storing took the picked day and the chosen pharmacy, cleared the editor's lines and put the new
    // duty in date order.
    EXPECT_EQ(CurrentDuty.Day, 22);
    EXPECT_EQ(CurrentDuty.Month, 3);
    EXPECT_EQ(CurrentDuty.Year, 2024);
    EXPECT_EQ(CurrentDuty.line(0).text(), text::utf8ToCp852("APTEKA POD ORŁEM"));
    EXPECT_EQ(trimmed(term.textAt(7, 16, 40)), "");
}

}  // namespace
}  // namespace shell_test
