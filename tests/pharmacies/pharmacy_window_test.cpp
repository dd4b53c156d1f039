/*
 * Drives the pharmacy window on a headless 80x25 screen and checks what a user would see and what
 * the rest of the desktop would hear. The tests put raw bytes in the list file, or leave it
 * absent, open the window, and then read characters and colours off the screen or names out of the
 * receiver. Keys and clicks are only queued in the terminal; they take effect when the application
 * next runs or a dialog reads them, so input comes first, then the run, then the checks. The last
 * test also destroys the window to see what reaches the disk.
 */
#include "pharmacies/pharmacy_window.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "pharmacy_screen.h"
#include "shared/program_state.h"
#include "tv/core/keys.h"
#include "tv/views/scroll_bar.h"

namespace {

using namespace pharmacy_screen;
using namespace std::string_literals;

// Colours of the standard blue window under the real application palette.
constexpr std::uint8_t kActiveRow = 0x1F;    // white on blue
constexpr std::uint8_t kInactiveRow = 0x17;  // light gray on blue
constexpr std::uint8_t kFocusedRow = 0x71;   // blue on light gray

class PharmacyWindowTest : public PharmacyScreen {};

TEST_F(PharmacyWindowTest, ShowsTheMarkerFirstThenTheNamesInByteOrder) {
    // Unsorted on purpose: lower case after the capitals, Polish capitals (0x80 and up) after both.
    openWith("ZDROWIE\r\n\x9DUK\r\nAPTEKA NR 1\r\n" + kMarkerBytes + "\r\napteka\r\n" + "12 APTEKA\r\n");
    run();
    EXPECT_EQ(term.textAt(50, 1, 30), "╔══════════ APTEKI ══════════╗")
        << "title in the active window's frame";
    // Bytes compare as unsigned: '1' is 0x31, 'A' 0x41, 'a' 0x61 and the Ł of this code page 0x9D,
    // so ŁUK comes last. The marker begins with 0x44 and would fall between APTEKA NR 1 and
    // ZDROWIE by that rule; its place at the top shows that it is treated apart.
    const char* expected[] = {"DYŻUR WŁASNY", "12 APTEKA", "APTEKA NR 1", "ZDROWIE", "apteka", "ŁUK", "", ""};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(row(i), shown(expected[i])) << "row " << i;
    EXPECT_EQ(term.attr(kListX + 1, kListY), kFocusedRow) << "the first row has the focus";
    EXPECT_EQ(term.attr(kListX + 1, kListY + 1), kActiveRow);
    EXPECT_EQ(term.attr(kListX, kListY + 7), kActiveRow) << "empty rows in the list's colour too";
    EXPECT_EQ(window->getBounds(), kWindowBounds);
}

TEST_F(PharmacyWindowTest, LongNamesAreClippedAndControlBytesShowAsGlyphs) {
    // A row has 28 cells and the leading blank takes one, so 27 of these 50 characters can be
    // seen.
    const std::string longName = "APTEKA POD ZLOTYM LWEM NA RYNKU GLOWNYM W KRAKOWIE";  // 50 characters
    // LF alone is part of a name; the other control bytes come from a hand-edited file.
    openWith(longName + "\r\nB\x01\x07\x0A\x1B\x7F\r\n");
    run();
    // A false -Wrestrict of GCC 12 at -O3 inside std::string's operator+; only this is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    EXPECT_EQ(row(0), " " + longName.substr(0, 27)) << "the row shows what fits";
#pragma GCC diagnostic pop
    EXPECT_EQ(row(1), shown("B☺•◙←⌂"));
    for (int x = kListX; x < kListX + kListWidth; ++x) {
        const char32_t ch = term.charAt(x, kListY + 1);
        EXPECT_TRUE(ch >= 0x20 && ch != 0x7F)
            << "control character U+" << std::hex << static_cast<unsigned>(ch) << " reaches the terminal";
    }
}

TEST_F(PharmacyWindowTest, RowsTakeThePassiveColourWhenAnotherWindowIsSelected) {
    openWith("A\r\nB\r\n");
    run();
    EXPECT_EQ(term.attr(kListX + 1, kListY + 1), kActiveRow);
    // This window covers columns 0 to 25 and the list starts at 51, so the colours below change
    // because the selection moved, not because anything was covered.
    app.insertWindow(std::make_unique<tv::Window>(tv::Rect(0, 0, 26, 10), "KALENDARZ", 0));
    run();
    EXPECT_EQ(term.attr(kListX + 1, kListY + 1), kInactiveRow);
    EXPECT_EQ(term.attr(kListX + 1, kListY), kFocusedRow)
        << "the focused row stays marked as the selected one";
    EXPECT_EQ(term.textAt(50, 1, 30), "┌────────── APTEKI ──────────┐");
}

TEST_F(PharmacyWindowTest, TheScrollBarInTheRightFrameFollowsAndMovesTheFocus) {
    std::string bytes;
    for (char c = 'A'; c <= 'T'; ++c) bytes += std::string(3, c) + "\r\n";  // 20 names, 8 rows shown
    openWith(bytes);
    run();
    // The bar fills column 79 beside the eight list rows, 2 to 9. The arrows take both ends, which
    // leaves rows 3 to 8 for the indicator.
    EXPECT_EQ(term.charAt(79, 2), U'▲');
    EXPECT_EQ(term.charAt(79, 9), U'▼');
    EXPECT_EQ(term.charAt(79, 3), U'■') << "indicator at the top for the first row";

    term.pushKey(tv::kbCtrlPgDn);
    run();
    EXPECT_EQ(list->focused, 19);
    EXPECT_EQ(row(7), shown("TTT"));
    EXPECT_EQ(term.charAt(79, 8), U'■') << "indicator at the bottom for the last row";

    term.click(79, 2);  // the up arrow
    run();
    EXPECT_EQ(list->focused, 18) << "the bar is linked to the list";
    // With item 19 on row 7 the list shows items 12 to 19. Moving the focus to 18 needs no
    // scrolling, so it is found on row 6.
    EXPECT_EQ(term.attr(kListX + 1, kListY + 6), kFocusedRow);
}

// One way of choosing the row below the first. The keyboard ways press Down and so need the focus
// on item 0 beforehand; the mouse way goes by the screen row it is given. The lambdas capture
// nothing, which lets them convert to a plain function pointer.
struct ChooseCase {
    const char* what;
    void (*input)(tv::HeadlessBackend&, int screenRow);
};

const ChooseCase kChooseCases[] = {
    {"Enter",
     [](tv::HeadlessBackend& t, int) {
         t.pushKeys({tv::kbDown, tv::kbEnter});
     }},
    {"space",
     [](tv::HeadlessBackend& t, int) {
         t.pushKeys({tv::kbDown, tv::kbSpace});
     }},
    {"double click", [](tv::HeadlessBackend& t, int y) { t.doubleClick(60, y); }},
};

TEST_F(PharmacyWindowTest, ChoosingARowBroadcastsItsNameToTheDesktop) {
    openWith(kMarkerBytes + "\r\nAPTEKA NR 1\r\nZDROWIE\r\n");
    for (const auto& c : kChooseCases) {
        receiver->chosen.clear();
        // Puts the focus back on the marker for each case. Without it the space case would start
        // from item 1, left by the Enter case, and choose ZDROWIE.
        list->focusItemNum(0);
        c.input(term, kListY + 1);
        run();
        ASSERT_EQ(receiver->chosen.size(), 1u) << c.what;
        EXPECT_EQ(receiver->chosen[0], "APTEKA NR 1") << c.what;
        EXPECT_EQ(list->focused, 1) << c.what;
    }
    // The marker is handed over as it stands, for the duty editor to recognise.
    receiver->chosen.clear();
    list->focusItemNum(0);
    term.pushKey(tv::kbEnter);
    run();
    ASSERT_EQ(receiver->chosen.size(), 1u);
    EXPECT_EQ(receiver->chosen[0], kMarkerBytes);
}

TEST_F(PharmacyWindowTest, AnEntryWithoutANameIsChosenWithoutAName) {
    // The empty line between B and A counts as an entry with a null name, so three entries are
    // loaded, not two.
    openWith("B\r\n\r\nA\r\n");
    run();
    ASSERT_EQ(list->range, 3);
    EXPECT_EQ(names()[0], std::nullopt) << "sorted before every name";
    EXPECT_EQ(row(0), shown(""));
    term.pushKey(tv::kbEnter);
    run();
    // A broadcast does go out, carrying a null pointer, which the receiver stores as nullopt. Had
    // nothing been sent, the vector would be empty.
    ASSERT_EQ(receiver->chosen.size(), 1u);
    EXPECT_EQ(receiver->chosen[0], std::nullopt);
}

TEST_F(PharmacyWindowTest, ChoosingOnAnEmptyListDoesNothing) {
    writeList("");
    openWindow();
    // The receiver is not cleared between the cases, so a stray broadcast in one of them fails the
    // later ones too.
    for (const auto& c : kChooseCases) {
        c.input(term, kListY);
        run();
        EXPECT_TRUE(receiver->chosen.empty()) << c.what;
    }
    EXPECT_FALSE(list->NamesChanged);
}

TEST_F(PharmacyWindowTest, AMissingListFileIsReportedAndGivesAnEmptyList) {
    openWindow();
    EXPECT_TRUE(onScreen("Nie mogę odczytać listy aptek !")) << "shown while the window is built";
    EXPECT_TRUE(onScreen("Błąd")) << "an error box";
    EXPECT_EQ(list->range, 0);
    EXPECT_FALSE(list->NamesChanged);
    // The box has to be looked for before this call, because its text is off the screen once the
    // application has run.
    run();
    EXPECT_FALSE(onScreen("Nie mogę odczytać listy aptek !"));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(row(i), shown(""));
}

TEST_F(PharmacyWindowTest, AListFileThatCannotBeReadIsReportedAndNeverReplaced) {
    struct Case {
        const char* what;
        std::vector<const char*> boxLines;  // UTF-8, as the box wraps them
        void (*arrange)(PharmacyScreen&);
    } cases[] = {
        {"read error after opening",
         {"Błąd odczytu pliku lista.apt: błąd", "wejścia-wyjścia"},
         [](PharmacyScreen&) { sys::fileFaults().readErrno = EIO; }},
        {"a directory in place of the file",
         {"Nie mogę odczytać listy aptek !"},
         [](PharmacyScreen&) {
             std::filesystem::remove("lista.apt");
             std::filesystem::create_directory("lista.apt");
             // An entry inside makes the directory non-empty, so a plain remove cannot delete it;
             // the clean-up below therefore uses remove_all.
             std::filesystem::create_directory("lista.apt/x");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one fixture object, so state, fault, files and notices are put back by
        // hand. A notice left by the first case would break the count of one in the second.
        testing_support::resetProgramState();
        writeList("ZDROWIE\r\nAPTEKA NR 1\r\n");
        c.arrange(*this);
        openWindow();
        // In the first case lista.apt can be read again from here on. Its names must survive
        // because loading failed, not because the disk still refuses.
        sys::fileFaults() = {};
        for (const char* line : c.boxLines) EXPECT_TRUE(onScreen(line)) << line;
        EXPECT_EQ(list->range, 0);

        // Queued before the broadcast, since the dialog opens and reads its input inside that
        // call. The small letters typed here are saved as NOWA.
        term.pushText("nowa");
        term.pushKey(tv::kbEnter);
        broadcast(cmAddPharmacy);
        EXPECT_TRUE(list->NamesChanged);
        closeWindow();

        // Saving under the other name counts as success: it leaves a notice for the user but no
        // shutdown error.
        EXPECT_TRUE(shared::shutdownErrors().empty());
        ASSERT_EQ(shared::endNotices().size(), 1u) << "the user is told where the list went";
        // Notices are held in CP852, so they are converted before being compared with the UTF-8
        // literals.
        const std::string notice = text::cp852ToUtf8(shared::endNotices()[0]);
        EXPECT_NE(notice.find("Pliku lista.apt nie da się odczytać"), std::string::npos) << notice;
        EXPECT_NE(notice.find("jest w pliku lista.apt.nowa"), std::string::npos) << notice;
        EXPECT_EQ(dir.read("lista.apt.nowa"), "NOWA\r\n") << "the list built in this run, kept beside";
        std::filesystem::remove("lista.apt.nowa");
        shared::clearEndNotices();
        if (std::filesystem::is_directory("lista.apt")) {
            std::filesystem::remove_all("lista.apt");
        } else {
            EXPECT_EQ(dir.read("lista.apt"), "ZDROWIE\r\nAPTEKA NR 1\r\n")
                << "names never seen are not overwritten";
        }
    }
}

}  // namespace
