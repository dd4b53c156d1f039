/*
 * Runs an application with a complete menu and compares both the screen and the commands that
 * reach a window. Menu texts, key codes and commands are built once in MenuApp; the tests then
 * open the menu by key or mouse and read the cells of the headless terminal or the window's log. A
 * chosen item arrives at the window as a line such as "w cmd 1005". The bar is on screen row 0 and
 * a box hangs below it, its border on row 1 and its first item on row 2.
 */
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "support/run_until_idle.h"
#include "tv/views/menu_bar.h"
#include "tv/views/menu_box.h"

namespace fw_test {
namespace {

using namespace tv;
using namespace text::literals;

// An application with a menu built the way the program builds its own.
struct MenuApp : Application {
    // init() calls initMenuBar(), which must reach the override below. While the constructor of
    // the base class runs, a virtual call would still stop at the base version, so the call is
    // made here.
    explicit MenuApp(Backend& b) : Application(b) { init(); }
    std::unique_ptr<MenuBar> initMenuBar(Rect r) override {
        r.b.y = r.a.y + 1;
        // The chain is read from left to right: SubMenu opens a new title, and what follows goes
        // into it until the next SubMenu. The key code triggers the item, while the text at the
        // end is only shown, which is why "Alt-T" can stand beside kbNoKey.
        Menu menu = SubMenu("~D~yżur "_cp, kbAltD) + MenuItem("Nowa Lista"_cp, 1017, kbNoKey) +
                    MenuItem("Odczytaj Listę"_cp, 1005, kbF3, hcNoContext, "F3") +
                    MenuItem("Zapisz Listę"_cp, 1006, kbF2, hcNoContext, "F2") + newLine() +
                    MenuItem("Kasuj Linię"_cp, 1021, kbAltK, hcNoContext, "Alt-K") + newLine() +
                    MenuItem("Wyjście"_cp, 1018, kbAltX, hcNoContext, "Alt-X") +
                    SubMenu("W~y~syłanie "_cp, kbAltY) +
                    MenuItem("Wyślij Dyżur "_cp, 1019, kbAltQ, hcNoContext, "Alt-Q") +
                    MenuItem("Wyślij Tekst "_cp, 1029, kbNoKey, hcNoContext, "Alt-T") +
                    SubMenu("~O~kna "_cp, kbAltO) + MenuItem("~N~astępne"_cp, 1011, kbF6, hcNoContext, "F6") +
                    MenuItem("~P~oprzednie"_cp, 1012, kbShiftF6, hcNoContext, "Shift-F6") +
                    SubMenu("~P~omoc"_cp, kbAltP) + MenuItem("Opis menu"_cp, 1024, kbNoKey);
        return std::make_unique<MenuBar>(r, std::move(menu));
    }
};

class MenuTest : public testing::Test {
  protected:
    MenuTest() {
        window = app.insertWindow(std::make_unique<LoggingWindow>(log, "w", Rect(30, 5, 70, 20)));
        // Inserting the window already writes to the log; those lines would mix with what a test
        // expects.
        log.clear();
    }
    void run() { runUntilIdle(app); }
    // Keeps the command lines and drops the other events the window logs, so the tests need not
    // know about those.
    Log commands() const {
        Log out;
        for (const auto& l : log)
            if (l.find(" cmd ") != std::string::npos) out.push_back(l);
        return out;
    }

    HeadlessBackend term;
    // Built from term, so it has to be declared after it.
    MenuApp app{term};
    Log log;
    Window* window;
};

constexpr std::uint8_t kMenuNormal = 0x70, kMenuHot = 0x74, kMenuSelected = 0x20, kMenuSelectedHot = 0x24;

// The box of the first submenu, columns 1..24 of rows 1..9: a blank column on each side of the border.
const char* const kDutyBox =
    " ┌────────────────────┐ \n"
    " │ Nowa Lista         │ \n"
    " │ Odczytaj Listę  F3 │ \n"
    " │ Zapisz Listę    F2 │ \n"
    " ├────────────────────┤ \n"
    " │ Kasuj Linię  Alt-K │ \n"
    " ├────────────────────┤ \n"
    " │ Wyjście      Alt-X │ \n"
    " └────────────────────┘ ";
const Rect kDutyBoxArea(1, 1, 25, 10);

TEST_F(MenuTest, TheBarShowsTheSubmenuTitlesWithHotLetters) {
    run();
    // A title takes its name plus one blank on each side. "Dyżur " has six characters and fills
    // columns 1 to 8, so the W of the next title is at column 10.
    EXPECT_EQ(term.textAt(0, 0, 44), "  Dyżur   Wysyłanie   Okna   Pomoc          ");
    EXPECT_EQ(term.attr(2, 0), kMenuHot);     // D
    EXPECT_EQ(term.attr(3, 0), kMenuNormal);  // y
    EXPECT_EQ(term.attr(11, 0), kMenuHot);    // the y of Wysyłanie
    EXPECT_EQ(term.attr(70, 0), kMenuNormal);
}

TEST_F(MenuTest, AltHotLetterOpensTheSubmenuWithItsKeyTexts) {
    term.pushKey(kbAltD);
    run();
    EXPECT_EQ(term.text(kDutyBoxArea), kDutyBox);
    // The title is highlighted, and so is the first item.
    EXPECT_EQ(term.attr(2, 0), kMenuSelectedHot);
    // Column 4 belongs to the title on row 0; rows 2 and 3 are the first and second item, of which
    // just the first is highlighted.
    EXPECT_EQ(term.attr(4, 0), kMenuSelected);
    EXPECT_EQ(term.attr(5, 2), kMenuSelected);
    EXPECT_EQ(term.attr(5, 3), kMenuNormal);
    // The box casts a shadow.
    EXPECT_EQ(term.attr(26, 3), 0x08);
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTest, F10HighlightsTheFirstTitleAndEnterOpensIt) {
    term.pushKey(kbF10);
    run();
    EXPECT_EQ(term.attr(3, 0), kMenuSelected);
    EXPECT_EQ(term.textAt(2, 1, 5), "░░░░░");  // nothing dropped down yet
    // F10 is queued again so that the sequence does not depend on what the run before left open.
    term.pushKeys({kbF10, kbEnter});
    run();
    EXPECT_EQ(term.text(kDutyBoxArea), kDutyBox);
    term.pushKeys({kbF10, kbRight, kbDown});
    run();
    EXPECT_EQ(term.textAt(10, 2, 24), "│ Wyślij Dyżur   Alt-Q │");
}

TEST_F(MenuTest, KeyboardChoosesAnItemAndEscBacksOut) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        Log expected;
    } cases[] = {
        {"down and enter", {kbAltD, kbDown, kbEnter}, {"w cmd 1005"}},
        {"up wraps to the last", {kbAltD, kbUp, kbEnter}, {"w cmd 1018"}},
        {"separators are skipped", {kbAltD, kbDown, kbDown, kbDown, kbEnter}, {"w cmd 1021"}},
        {"right opens the neighbour", {kbAltD, kbRight, kbEnter}, {"w cmd 1019"}},
        {"left wraps round the bar", {kbAltD, kbLeft, kbEnter}, {"w cmd 1024"}},
        {"hot letter in a box", {kbAltO, 0x3170 /* p */}, {"w cmd 1012"}},
        {"item key while open", {kbAltD, kbF2}, {"w cmd 1006"}},
        {"esc twice chooses nothing", {kbAltD, kbEsc, kbEsc, kbEnter}, {}},
        {"another title by alt letter", {kbAltD, kbAltP, kbEnter}, {"w cmd 1024"}},
    };
    // From "Nowa Lista", three steps down pass Odczytaj and Zapisz, jump the line and reach Kasuj,
    // 1021. After two Esc the menu is gone, so Enter chooses nothing. The bar must end without a
    // current title, or a case would disturb the next.
    for (const Case& c : cases) {
        log.clear();
        for (auto k : c.keys) term.pushKey(k);
        run();
        EXPECT_EQ(commands(), c.expected) << c.name;
        EXPECT_EQ(app.menuBar->current, -1) << c.name;
    }
}

TEST_F(MenuTest, EscInABoxLeavesTheBarHighlighted) {
    term.pushKeys({kbAltD, kbEsc});
    run();
    // The desktop pattern is back where the box was, yet the title keeps its highlight: one Esc
    // closes one level.
    EXPECT_EQ(term.textAt(2, 2, 3), "░░░");
    EXPECT_EQ(term.attr(3, 0), kMenuSelected);
}

TEST_F(MenuTest, ItemKeyCodesGiveTheirCommandsFromAnywhereButNotInsideModalDialogs) {
    term.pushKeys({kbF3, kbAltK});
    run();
    EXPECT_EQ(commands(), (Log{"w cmd 1005", "w cmd 1021"}));
    log.clear();
    Dialog d(Rect(10, 5, 50, 15), "D");
    // The same F3 that gave 1005 above must not get past the dialog. Esc ends it, and the log
    // stays empty.
    term.pushKeys({kbF3, kbEsc});
    app.executeDialog(d);
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTest, MouseOpensAndChooses) {
    // A click on a title opens its box, which stays open; a click on an item chooses it.
    term.click(23, 0);
    run();
    EXPECT_EQ(term.textAt(21, 0, 6), " Okna ");
    EXPECT_EQ(term.attr(22, 0), kMenuSelectedHot);
    EXPECT_EQ(term.textAt(22, 3, 24), "│ Poprzednie  Shift-F6 │");
    term.click(23, 0);
    // Row 1 is the border and row 2 the first item, so row 3 is the second one, 1012.
    term.click(26, 3);
    run();
    EXPECT_EQ(commands(), (Log{"w cmd 1012"}));
    // Pressing on a title and releasing on an item chooses it too.
    log.clear();
    term.press({3, 0});
    term.moveMouse({5, 3});
    term.release({5, 3});
    run();
    EXPECT_EQ(commands(), (Log{"w cmd 1005"}));
}

TEST_F(MenuTest, AClickOutsideClosesTheMenuAndActsWhereItWasMade) {
    Window* left = app.insertWindow(std::make_unique<Window>(Rect(0, 12, 20, 20), "L", wnNoNumber));
    // Inserting "L" made it the current window. Selecting the other one first means that only the
    // click can bring "L" back.
    window->select();
    term.pushKey(kbAltD);
    // The click is not used up by closing the menu: it is passed on and selects the window below
    // the mouse.
    term.click(5, 16);  // inside the window "L", below the box
    run();
    EXPECT_EQ(app.menuBar->current, -1);
    EXPECT_EQ(app.deskTop->current, left);
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTest, ACommandArrivingWhileOpenRunsAfterTheMenuCloses) {
    // The open menu has an item on Alt-X too, with command 1018, but the loop must end with
    // cmQuit.
    term.pushKeys({kbAltD, kbAltX});  // the status line's quit
    EXPECT_EQ(runUntilIdle(app), cmQuit);
}

TEST(MenuBuilder, ItemsGoIntoTheLastSubmenu) {
    Menu m = SubMenu("~A~"_cp, kbAltA) + MenuItem("a1", 1, 0) + newLine() + SubMenu("~B~"_cp, kbAltB) +
             MenuItem("b1", 2, kbF2, 0, "F2");
    // Asserted before the submenus are dereferenced. The line added after a1 belongs to the first
    // submenu, which therefore has two entries.
    ASSERT_EQ(m.items.size(), 2u);
    ASSERT_TRUE(m.items[0].subMenu && m.items[1].subMenu);
    EXPECT_EQ(m.items[0].subMenu->items.size(), 2u);
    EXPECT_TRUE(m.items[0].subMenu->items[1].isSeparator());
    EXPECT_EQ(m.items[1].subMenu->items[0].param, "F2");
    EXPECT_EQ(m.items[1].keyCode, kbAltB);
    EXPECT_EQ(menuHotKey(m.items[1].name), 'B');
    // Name and key text take 2 + 2 characters and the borders and blanks 8 more, which makes 12;
    // one item and two border rows make 3. By the same sum the box above is 14 + 2 + 8 = 24 wide.
    EXPECT_EQ(MenuBox::sizeFor(*m.items[1].subMenu), (Point{12, 3}));  // b1 + F2 + margins
}

}  // namespace
}  // namespace fw_test
