#include "pharmacies/pharmacy_dialogs.h"

#include <gtest/gtest.h>

#include "pharmacy_screen.h"
#include "tv/core/keys.h"

namespace {

using namespace pharmacy_screen;

// Colours under the real application palette.
constexpr std::uint8_t kDialogText = 0x70;     // black on light gray
constexpr std::uint8_t kDialogBack = 0x7F;     // the active dialog's background
constexpr std::uint8_t kInputLine = 0x1F;      // white on blue
constexpr std::uint8_t kInputSelected = 0x2F;  // the selected text of a focused line
constexpr std::uint8_t kButtonNormal = 0x20;   // black on green
constexpr std::uint8_t kButtonDefault = 0x2B;  // the default button, not focused
constexpr std::uint8_t kButtonFocused = 0x2F;  // the focused button

class PharmacyDialogsTest : public PharmacyScreen {};

// Dialog bounds are on the desktop, which starts on screen row 1.
constexpr int kNameDialogX = 9;
constexpr int kNameDialogY = 8;

TEST_F(PharmacyDialogsTest, NewPharmacyDialogLayout) {
    openWith("APTEKA NR 1\r\n");
    const std::string typed = "ABCDEFGHIJKLMNOPQRSTabcdefghijklmnopqrst";  // 40 characters
    term.pushText(typed);
    broadcast(cmAddPharmacy);  // the script runs out with the dialog open

    const int x = kNameDialogX, y = kNameDialogY;
    EXPECT_EQ(term.textAt(x, y, 52), "╔═[■]══════════════ Nowa apteka ═══════════════════╗");
    EXPECT_EQ(term.charAt(x + 51, y + 10), U'╝') << "bounds (9, 7, 61, 18)";
    EXPECT_EQ(term.textAt(x + 13, y + 2, 26), " Wpisz nazwę nowej apteki ");
    EXPECT_EQ(term.attr(x + 13, y + 2), kDialogText);
    // The guide's blank is under the line's left arrow cell, so its two fields stand under the first and
    // the second 20 characters typed.
    EXPECT_EQ(term.textAt(x + 5, y + 4, 42), " " + typed + " ");
    EXPECT_EQ(term.textAt(x + 5, y + 5, 42), std::string(pharmacies::NameGuide) + " ");
    EXPECT_EQ(term.attr(x + 5, y + 4), kInputLine) << "the line starts at column 5 with its arrow cell";
    EXPECT_EQ(term.attr(x + 4, y + 4), kDialogBack);
    EXPECT_EQ(term.charAt(x + 6, y + 5), U'[');
    EXPECT_EQ(term.charAt(x + 25, y + 5), U']');
    EXPECT_EQ(term.charAt(x + 26, y + 5), U'[');
    EXPECT_EQ(term.charAt(x + 45, y + 5), U']');
    EXPECT_EQ(term.cursor(), (tv::Point{x + 46, y + 4})) << "typing went into the line: it had the focus";
    EXPECT_TRUE(term.cursorVisible());

    EXPECT_EQ(term.textAt(x + 26, y + 8, 10), "  Anuluj ▄");
    EXPECT_EQ(term.attr(x + 27, y + 8), kButtonNormal);
    EXPECT_EQ(term.textAt(x + 14, y + 8, 10), "  Dodaj  ▄");
    EXPECT_EQ(term.attr(x + 15, y + 8), kButtonDefault);
}

TEST_F(PharmacyDialogsTest, RenameDialogLayoutHoldsTheNameSelected) {
    openWith("APTEKA NR 1\r\n");
    broadcast(cmModifyPharmacy);

    const int x = kNameDialogX, y = kNameDialogY;
    EXPECT_EQ(term.textAt(x, y, 52), "╔═[■]══════════════ Zmiana nazwy ══════════════════╗");
    EXPECT_EQ(term.textAt(x + 13, y + 2, 26), " Wprowadź zmiany w nazwie ");
    EXPECT_EQ(term.textAt(x + 5, y + 4, 42), " APTEKA NR 1" + std::string(30, ' '));
    EXPECT_EQ(term.attr(x + 6, y + 4), kInputSelected) << "the whole name is selected: typing replaces it";
    EXPECT_EQ(term.attr(x + 16, y + 4), kInputSelected);
    EXPECT_EQ(term.attr(x + 17, y + 4), kInputLine);
    EXPECT_EQ(term.textAt(x + 5, y + 5, 42), std::string(pharmacies::NameGuide) + " ");
    EXPECT_EQ(term.cursor(), (tv::Point{x + 17, y + 4}));
    EXPECT_EQ(term.textAt(x + 27, y + 8, 10), "  Anuluj ▄");
    EXPECT_EQ(term.attr(x + 28, y + 8), kButtonNormal);
    EXPECT_EQ(term.textAt(x + 14, y + 8, 10), "    OK   ▄");
    EXPECT_EQ(term.attr(x + 15, y + 8), kButtonDefault);
}

TEST_F(PharmacyDialogsTest, DeleteQuestionShowsTheNameCutAndFocusesYes) {
    const std::string name = "APTEKA POD ZLOTYM LWEM NA RYNKU";  // 31 characters
    openWith(name + "\r\n");
    term.pushText("X");  // the name line takes no typing
    broadcast(cmDeletePharmacy);

    const int x = 19, y = 8;
    EXPECT_EQ(term.textAt(x, y, 32), "╔═[■]═══ Potwierdzenie ════════╗");
    EXPECT_EQ(term.charAt(x + 31, y + 8), U'╝') << "bounds (19, 7, 51, 16)";
    EXPECT_EQ(term.textAt(x + 3, y + 2, 26), "Czy chcesz usunąć aptekę: ");
    // 28 characters kept, shown from the start; the arrow says there is more than the cells show.
    // A false -Wrestrict of GCC 12 at -O3 inside std::string's operator+; only this is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    EXPECT_EQ(term.textAt(x + 2, y + 4, 28), " " + name.substr(0, 26) + "►");
#pragma GCC diagnostic pop
    EXPECT_EQ(term.attr(x + 3, y + 4), kInputLine) << "shown, not selected";
    EXPECT_EQ(term.textAt(x + 15, y + 6, 8), "  Nie  ▄");
    EXPECT_EQ(term.attr(x + 16, y + 6), kButtonNormal);
    EXPECT_EQ(term.textAt(x + 5, y + 6, 8), "  Tak  ▄");
    EXPECT_EQ(term.attr(x + 6, y + 6), kButtonFocused) << "Tak has the focus";
    EXPECT_EQ(list->range, 1);
}

TEST_F(PharmacyDialogsTest, TabFollowsTheInsertionOrder) {
    // In "Potwierdzenie" the name line is skipped: Tab from Tak wraps to Nie, and space presses it.
    openWith("APTEKA NR 1\r\n");
    term.pushKeys({tv::kbTab, tv::kbSpace});
    broadcast(cmDeletePharmacy);
    EXPECT_EQ(list->range, 1) << "Nie pressed";
    EXPECT_FALSE(list->NamesChanged);

    // In "Nowa apteka" the order is name line, Anuluj, Dodaj: two Tabs reach Dodaj.
    term.pushText("b");
    term.pushKeys({tv::kbTab, tv::kbTab, tv::kbSpace});
    broadcast(cmAddPharmacy);
    EXPECT_EQ(list->range, 2);
    EXPECT_EQ(names()[1], "B");
}

}  // namespace
