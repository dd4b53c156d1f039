/*
 * Checks which characters and colours views leave on the screen, and how a palette index turns
 * into an attribute. The PaletteTest cases ask mapColor() and getColor() directly, so they need no
 * drawing. The DrawingTest cases build windows or dialogs on the application's desktop, call
 * app.flushScreen() and then read cells back from term; a check made before the flush would not
 * see the latest change. The desktop starts at screen row 1, below the menu bar, so desktop row y
 * is read at screen row y + 1.
 */
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "tv/views/button.h"
#include "tv/views/frame.h"
#include "tv/views/menu_bar.h"
#include "tv/views/static_text.h"

namespace fw_test {
namespace {

using namespace tv;
using namespace text::literals;

// A view that fills itself with one letter in its owner's colour 1.
struct Filler : View {
    Filler(const Rect& r, char32_t c) : View(r), ch(c) {}
    void draw() override {
        // The buffer holds a single row; writeLine() repeats it for size.y rows, which fills the
        // whole view.
        DrawBuffer b(size.x);
        b.moveChar(0, ch, static_cast<std::uint8_t>(getColor(1)), size.x);
        writeLine(0, 0, size.x, size.y, b);
    }
    char32_t ch;
};

// A view with a palette of its own, for the resolution chain.
struct Coloured : View {
    explicit Coloured(Palette p) : View(Rect(0, 0, 1, 1)), palette(std::move(p)) {}
    // Returns a reference, so the palette has to be a member that lives as long as the view.
    const Palette& getPalette() const override { return palette; }
    Palette palette;
};

class PaletteTest : public AppFixture {
  protected:
    // insert() takes over the view and hands back a plain pointer, so dialog and button stay valid
    // only while their owners keep them.
    PaletteTest() {
        dialog = app.deskTop->insert(std::make_unique<Dialog>(Rect(0, 0, 40, 10), "D"));
        button = dialog->insert(std::make_unique<Button>(Rect(1, 1, 11, 3), "OK", cmOK, bfNormal));
    }
    Dialog* dialog;
    Button* button;
};

TEST_F(PaletteTest, AButtonsColoursResolveThroughTheDialogToTheApplication) {
    // The identity column shows where the chain ends. A dialog maps its entry n to application
    // entry 31 + n, so 41 for button index 1 means the button's palette names dialog entry 10.
    // Indices 5 and 7 both end at 45 and therefore share one attribute.
    struct Case {
        std::uint8_t index;
        std::uint8_t identity;  // application entry
        std::uint8_t attr;      // with the real palette
    } cases[] = {{1, 41, 0x20}, {2, 42, 0x2B}, {3, 43, 0x2F}, {4, 44, 0x78},
                 {5, 45, 0x2E}, {7, 45, 0x2E}, {8, 46, 0x70}};
    for (const Case& c : cases) EXPECT_EQ(button->mapColor(c.index), c.attr) << int(c.index);
    // With the identity palette each application entry yields its own number, so mapColor() now
    // returns the application index itself. The real attributes have to be checked before this
    // call replaces them.
    app.setPalette(identityPalette());
    for (const Case& c : cases) EXPECT_EQ(button->mapColor(c.index), c.identity) << int(c.index);
    // getColor() maps the two bytes of a pair separately: low byte 1 gives 41, high byte 5 gives
    // 45, and the result keeps them in the same positions.
    EXPECT_EQ(button->getColor(0x0501), (45 << 8) | 41);
}

TEST_F(PaletteTest, AnIndexOutsideAnyPaletteOfTheChainGivesTheErrorColour) {
    // Entry 1 points to the dialog's first entry, while entry 2 points to 33, one past its last,
    // so the second lookup fails at the dialog and not in the view's own palette.
    auto* wide = dialog->insert(std::make_unique<Coloured>(Palette{1, 33}));
    // Indices count from 1. Index 8 still resolves in the test above, while 9 is past the end of
    // the button's palette and 0 names no entry.
    EXPECT_EQ(button->mapColor(9), kErrorAttr);
    EXPECT_EQ(button->mapColor(0), kErrorAttr);
    EXPECT_EQ(wide->mapColor(1), 0x70);        // dialog 1 -> application 32
    EXPECT_EQ(wide->mapColor(2), kErrorAttr);  // dialog has 32 entries
    Palette shortApp = identityPalette(40);
    app.setPalette(shortApp);
    EXPECT_EQ(button->mapColor(1), kErrorAttr);  // application 41 is beyond 40
}

TEST_F(PaletteTest, WindowsAndBarsUseTheirPartsOfTheApplicationPalette) {
    struct Case {
        int palette;
        std::uint8_t passiveFrame, activeFrame;
    } cases[] = {{wpBlueWindow, 0x17, 0x1F}, {wpCyanWindow, 0x37, 0x3F}, {wpGrayWindow, 0x70, 0x7F}};
    for (const Case& c : cases) {
        Window* inserted = app.deskTop->insert(std::make_unique<Window>(Rect(0, 0, 20, 6), "w", wnNoNumber));
        // The palette number is set after insertion and still takes effect, because the colours
        // are looked up at the time of the mapColor() call. Frame entries 1 and 3 can both be
        // asked for, whichever state the window is in.
        inserted->palette = c.palette;
        EXPECT_EQ(inserted->frame->mapColor(1), c.passiveFrame) << c.palette;
        EXPECT_EQ(inserted->frame->mapColor(3), c.activeFrame) << c.palette;
    }
    // Both halves are checked at once: entry 3 gives the high byte 0x74 and entry 1 the low byte
    // 0x70.
    EXPECT_EQ(app.menuBar->getColor(0x0301), 0x7470);
    EXPECT_EQ(app.deskTop->background->mapColor(1), 0x71);
}

class DrawingTest : public AppFixture {};

TEST_F(DrawingTest, WritesAreClippedToTheViewAndEachOwner) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(10, 2, 20, 6), "", wnNoNumber));
    // The ~ operator works on int, so the cast narrows the mask back to the 16 bits of state.
    w->state &= static_cast<std::uint16_t>(~sfShadow);
    // Wider than the window: only the part inside the window's 10x4 reaches the screen.
    w->insert(std::make_unique<Filler>(Rect(-3, 1, 30, 3), U'x'));
    app.flushScreen();
    // Desktop row 2 is screen row 3.
    EXPECT_EQ(term.textAt(8, 4, 14), "░░xxxxxxxxxx░░");
    EXPECT_EQ(term.textAt(8, 5, 14), "░░xxxxxxxxxx░░");
    EXPECT_EQ(term.textAt(8, 6, 14), "░░╚════════╝░░");
    // A window hanging below the desktop does not draw over the status line.
    auto* low = app.insertWindow(std::make_unique<Window>(Rect(40, 20, 60, 30), "", wnNoNumber));
    (void)low;
    // The window would reach screen row 30, but the desktop ends at row 23. Its left side is
    // therefore still seen at (40, 23), while row 24 keeps the status text.
    app.flushScreen();
    EXPECT_EQ(term.textAt(0, 24, 14), " Alt-X Wyjście");
    EXPECT_EQ(term.charAt(40, 23), U'║');
}

TEST_F(DrawingTest, AShadowDarkensTwoColumnsRightAndTheRowBelowKeepingTheCharacters) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(10, 2, 20, 6), "", wnNoNumber));
    ASSERT_TRUE(w->state & sfShadow);
    app.flushScreen();
    // Window covers screen columns 10..19, rows 3..6.
    struct Cell {
        // The shadow is the window's rectangle moved by two columns and one row, so it covers
        // columns 12..21 and rows 4..7 wherever the window itself does not. The cells probe both
        // sides of each edge: (20, 3) lies above it, (11, 7) to its left, (22, 4) to its right and
        // (21, 8) below.
        int x, y;
        bool shadow;
    } cells[] = {{20, 3, false}, {20, 4, true},  {21, 4, true},  {22, 4, false}, {21, 7, true},
                 {12, 7, true},  {11, 7, false}, {10, 7, false}, {20, 7, true},  {21, 8, false}};
    for (const Cell& c : cells) {
        EXPECT_EQ(term.attr(c.x, c.y) == 0x08, c.shadow) << c.x << "," << c.y;
        EXPECT_EQ(term.charAt(c.x, c.y), U'░') << c.x << "," << c.y;
    }
    w->state &= static_cast<std::uint16_t>(~sfShadow);
    // Changing the flag in state repaints nothing by itself; the cells that were in shadow get the
    // desktop colour back only through this redraw.
    w->drawView();
    app.flushScreen();
    EXPECT_EQ(term.attr(20, 4), 0x71);
}

TEST_F(DrawingTest, HiddenViewsDrawNothing) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(10, 2, 30, 8), "", wnNoNumber));
    auto* f = w->insert(std::make_unique<Filler>(Rect(1, 1, 5, 2), U'x'));
    f->hide();
    app.flushScreen();
    EXPECT_EQ(term.textAt(11, 4, 4), "    ");
    // The filler is made visible again before its window is hidden, so the next check also shows
    // that a visible subview does not draw inside a hidden owner.
    f->show();
    w->hide();
    app.flushScreen();
    EXPECT_EQ(term.textAt(10, 3, 6), "░░░░░░");
}

TEST_F(DrawingTest, AnActiveFrameIsDoubleWithItsMarksAndAPassiveOneSingle) {
    auto* passive = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 30, 6), "Okno"_cp, 3));
    // The window inserted last becomes the active one, which leaves the first passive. The passive
    // frame keeps its number 3 but has no close or zoom mark.
    auto* active = app.insertWindow(std::make_unique<Window>(Rect(30, 0, 60, 6), "Dyżur"_cp, wnNoNumber));
    app.flushScreen();
    EXPECT_EQ(term.textAt(0, 1, 30), "┌─────────── Okno ─────────3─┐");
    EXPECT_EQ(term.textAt(0, 2, 30), "│                            │");
    EXPECT_EQ(term.textAt(0, 6, 30), "└────────────────────────────┘");
    EXPECT_EQ(term.textAt(30, 1, 30), "╔═[■]══════ Dyżur ═══════[↑]═╗");
    EXPECT_EQ(term.attr(0, 1), 0x17);
    EXPECT_EQ(term.attr(30, 1), 0x1F);
    EXPECT_EQ(term.attr(33, 1), 0x1A);  // the close mark in the icon colour
    EXPECT_EQ(term.attr(44, 1), 0x1F);  // the title
    (void)passive;
    (void)active;
}

TEST_F(DrawingTest, TheDesktopShowsItsPatternAndTheBarsTheirColours) {
    app.flushScreen();
    EXPECT_EQ(term.charAt(40, 12), U'░');
    EXPECT_EQ(term.attr(40, 12), 0x71);
    EXPECT_EQ(term.attr(40, 0), 0x70);
    EXPECT_EQ(term.attr(40, 24), 0x70);
}

TEST_F(DrawingTest, TheFocusedViewsCursorShowsUnlessSomethingCoversIt) {
    struct Typing : View {
        Typing() : View(Rect(1, 1, 10, 2)) {
            options |= ofSelectable;
            state |= sfCursorVis;
            // The cursor is local to the view: column 10 + 1 + 3 = 14, and row 1 + 2 + 1 + 0 = 4
            // counting the menu bar.
            cursor = {3, 0};
        }
    };
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(10, 2, 30, 8), "", wnNoNumber));
    auto* t = w->insert(std::make_unique<Typing>());
    app.flushScreen();
    EXPECT_TRUE(term.cursorVisible());
    EXPECT_EQ(term.cursor(), (Point{14, 4}));
    t->blockCursor();
    app.flushScreen();
    EXPECT_TRUE(term.cursorInsert());
    // Another view on top of the window, over the cursor cell.
    auto* cover = app.deskTop->insert(std::make_unique<Filler>(Rect(12, 2, 16, 4), U'c'));
    app.flushScreen();
    EXPECT_FALSE(term.cursorVisible());
    // With the cover gone, the cursor can stay hidden only because of hideCursor().
    app.deskTop->remove(cover);
    t->hideCursor();
    app.flushScreen();
    EXPECT_FALSE(term.cursorVisible());
}

TEST_F(DrawingTest, AButtonIsAColouredBarWithItsShadow) {
    auto* d = app.deskTop->insert(std::make_unique<Dialog>(Rect(0, 0, 40, 10), "D"));
    d->insert(std::make_unique<Button>(Rect(2, 2, 12, 4), "~T~ak"_cp, cmYes, bfDefault));
    d->insert(std::make_unique<Button>(Rect(14, 2, 24, 4), "Dalej", cmNo, bfLeftJust));
    // The button inserted last is current at first, so moving on wraps round to the first one.
    d->selectNext();  // the first button has the focus
    app.flushScreen();
    // Dialog origin is screen (0, 1); buttons on screen row 3 with their shadow row 4.
    EXPECT_EQ(term.textAt(2, 3, 10), "   Tak   ▄");
    EXPECT_EQ(term.textAt(2, 4, 10), " ▀▀▀▀▀▀▀▀▀");
    EXPECT_EQ(term.textAt(14, 3, 10), " Dalej   ▄");
    EXPECT_EQ(term.attr(5, 3), 0x2E);   // hot letter of the focused button
    EXPECT_EQ(term.attr(6, 3), 0x2F);   // focused
    EXPECT_EQ(term.attr(16, 3), 0x20);  // normal
    EXPECT_EQ(term.attr(11, 3), 0x70);  // shadow column
    EXPECT_EQ(term.attr(2, 4), 0x70);
}

TEST(WrapText, BreaksAtNewLinesAndWordsAndCentresMarkedLines) {
    // A carriage return, a line feed or the two together make one break, and two returns in a row
    // keep an empty line. Blanks at a wrap are dropped, and a word longer than the width is cut.
    // The \x03 mark centres its line and is removed: "mid" in width 9 gets the indent (9 - 3) / 2
    // = 3.
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
        std::vector<int> indents;
    } cases[] = {
        {"one two three", 20, {"one two three"}, {0}},
        {"one two three", 8, {"one two", "three"}, {0, 0}},
        {"one\rtwo\nthree\r\nfour", 20, {"one", "two", "three", "four"}, {0, 0, 0, 0}},
        {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}, {0, 0, 0}},
        {"\x03mid", 9, {"mid"}, {3}},
        {"a\r\rb", 5, {"a", "", "b"}, {0, 0, 0}},
        {"word   next", 6, {"word", "next"}, {0, 0}},
    };
    for (const Case& c : cases) {
        auto got = wrapText(c.text, c.width);
        // Has to stop the test on a mismatch, because the loop uses the result's size to index the
        // expected lines and indents.
        ASSERT_EQ(got.size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.lines[i]) << c.text;
            EXPECT_EQ(got[i].indent, c.indents[i]) << c.text;
        }
    }
}

TEST_F(DrawingTest, StaticTextShowsItsLinesInTheDialogsTextColour) {
    auto* d = app.deskTop->insert(std::make_unique<Dialog>(Rect(0, 0, 40, 10), "D"));
    constexpr std::string_view kTop = "Łódź i okolice\n"_cp, kBottom = "środek"_cp;
    // The centring mark applies to the line it starts, so it goes directly after the newline. The
    // six letters of the second line in a width of 20 get (20 - 6) / 2 = 7 blanks in front.
    const std::string text = std::string(kTop) + kCentreLine + std::string(kBottom);
    d->insert(std::make_unique<StaticText>(Rect(2, 2, 22, 5), text));
    app.flushScreen();
    EXPECT_EQ(term.textAt(2, 3, 20), "Łódź i okolice      ");
    EXPECT_EQ(term.textAt(2, 4, 20), "       środek       ");
    EXPECT_EQ(term.attr(2, 3), 0x70);
}

}  // namespace
}  // namespace fw_test
