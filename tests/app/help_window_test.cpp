#include "app/help_window.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/help_text_view.h"
#include "shared/commands.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// Where the help dialog's parts are on the screen: the dialog stands at (15, 2) to (65, 22).
constexpr int kTextX = 17;
constexpr int kTextTop = 3;
constexpr int kTextRows = 14;
// With the left edge at 17 the text covers columns 17 to 62 and, from row 3, rows 3 to 16. Column
// 63 stays blank and the scroll bar stands in column 64.
constexpr int kTextWidth = 46;
const tv::Point kPrevious{20, 19};
const tv::Point kNext{36, 19};
const tv::Point kEnd{52, 19};
const tv::Point kBarUp{64, 3};
const tv::Point kBarDown{64, 20};

// Builds the bytes of a page as stored on disk: CP852 text with CR LF after every line, the last
// one included.
std::string pageFile(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += text::utf8ToCp852(l) + "\r\n";
    return bytes;
}

std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

// The program with help pages in the current directory only. A script of steps runs each time the
// program waits for input: a step looks at the screen and pushes the next input.
class HelpTest : public ShellFixture {
  protected:
    HelpTest() {
        dir.write("apteka.ini", kSettings);
        term.setIdleHook([this] {
            if (steps_.empty()) return;
            auto step = std::move(steps_.front());
            steps_.pop_front();
            step();
        });
    }
    void writeAllPages() {
        for (char letter = 'A'; letter <= 'M'; ++letter)
            dir.write(std::string("dyz0") + letter + ".hlp", pageFile({std::string("Strona ") + letter}));
    }
    void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // The text of the page's first row, trimmed.
    std::string firstRow() const { return trimmed(term.textAt(kTextX, kTextTop, kTextWidth)); }
    std::string textRow(int row) const { return term.textAt(kTextX, kTextTop + row, kTextWidth); }
    bool helpShown() const { return term.find("═ Pomoc ═") != tv::Point{-1, -1}; }
    bool pageEmpty() const {
        for (int r = 0; r < kTextRows; ++r)
            if (trimmed(textRow(r)) != "") return false;
        return true;
    }

  private:
    std::deque<std::function<void()>> steps_;
};

TEST_F(HelpTest, PagesTurnWithinTheFirstAndTheLastPage) {
    struct Case {
        std::uint16_t command;
        std::vector<tv::Point> clicks;
        std::vector<std::string> shown;
    } cases[] = {
        {cmHelpProgram, {kPrevious}, {"Strona A", "Strona A"}},
        {cmHelpCreateList, {kNext}, {"Strona K", "Strona K"}},
        // Page 5 is reached from the menu; page 4 only by turning back.
        {cmHelpMenu, {kPrevious}, {"Strona F", "Strona E"}},
        {cmHelpWindows, {kNext, kNext, kPrevious}, {"Strona B", "Strona C", "Strona D", "Strona C"}},
        {cmHelpCreateDuty, {}, {"Strona J"}},
        // The pages of the Grafik menu and of the pharmacy details turn between themselves.
        {cmHelpGrafik,
         {kPrevious, kNext, kNext, kPrevious},
         {"Strona L", "Strona L", "Strona M", "Strona M", "Strona L"}},
        {cmHelpPharmacyDetails, {kNext}, {"Strona M", "Strona M"}},
    };
    writeAllPages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        program.reset();
        clean();
        start();
        std::vector<std::string> shown;
        for (const tv::Point& click : c.clicks)
            then([&, click] {
                shown.push_back(firstRow());
                term.click(click.x, click.y);
            });
        // "Koniec" leaves the help; the program goes on and quits on Alt-X.
        then([&] {
            shown.push_back(firstRow());
            term.click(kEnd.x, kEnd.y);
        });
        then([&] {
            EXPECT_FALSE(helpShown());
            term.pushKey(tv::kbAltX);
        });
        command(c.command);
        EXPECT_EQ(run(), tv::cmQuit);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(HelpTest, F1OpensTheFirstPageFromAnywhere) {
    writeAllPages();
    struct Case {
        const char* what;
        std::function<void()> reach;  // where the user is when F1 comes
        bool boxUnderHelp;            // the About box waits below the help
    } cases[] = {
        {"the desktop", [] {}, false},
        {"another window selected", [this] { term.pushKey(tv::kbF6); }, false},
        {"an open menu", [this] { term.pushKey(tv::kbAltP); }, false},
        {"a dialog", [this] { command(cmAbout); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        clean();
        start();
        // Nothing is queued yet, so this run just lets the start-up finish and paint; the status
        // line can then be recorded before the help opens.
        run();
        const std::string statusBefore = row(24);
        std::vector<std::string> shown;
        then([&] {
            shown.push_back(firstRow());
            EXPECT_EQ(row(24), statusBefore) << "the status line stays as it is";
            term.pushKey(tv::kbF1);  // within the help: nothing more opens
            // Clicked in the same step as F1, so the next step must find page B. Had F1 opened a
            // second help, one "Koniec" would leave the first on the screen and the check after it
            // would fail.
            term.click(kNext.x, kNext.y);
        });
        then([&] {
            shown.push_back(firstRow());
            term.click(kEnd.x, kEnd.y);
        });
        then([&] {
            EXPECT_FALSE(helpShown()) << "one help window only, left with Koniec";
            // The box is known by either of two texts. It must still be there after the help
            // closes in the dialog case, and be absent in the others.
            EXPECT_EQ(term.find("Kontakt").x >= 0 || term.find("Informacja").x >= 0, c.boxUnderHelp);
        });
        c.reach();
        term.pushKey(tv::kbF1);
        run();
        EXPECT_EQ(shown, (std::vector<std::string>{"Strona A", "Strona B"}));
    }
}

TEST_F(HelpTest, AMissingPageIsReportedAndShownEmpty) {
    dir.write("dyz0C.hlp", pageFile({"Strona C"}));
    start();
    std::vector<std::string> seen;
    // Names what one screen shows. The error is looked for first, so a message above a visible
    // help would give "error over help"; the expected plain "error" proves that the help is not on
    // the screen meanwhile.
    auto look = [&] {
        if (term.find("Nie mogę odczytać pliku pomocy") != tv::Point{-1, -1})
            seen.push_back(helpShown() ? "error over help" : "error");
        else if (helpShown())
            seen.push_back(pageEmpty() ? "empty page" : firstRow());
    };
    // The comma operator evaluates look() first, so the screen is recorded before the key that
    // changes it is pushed.
    then([&] { look(), term.pushKey(tv::kbEnter); });     // the error box for page A
    then([&] { look(), term.click(kNext.x, kNext.y); });  // the empty page A
    then([&] { look(), term.pushKey(tv::kbEsc); });       // page B is missing too
    then([&] { look(), term.click(kNext.x, kNext.y); });  // its empty page
    then([&] { look(), term.pushKey(tv::kbEsc); });       // page C is there
    command(cmHelpProgram);
    run();
    EXPECT_EQ(seen, (std::vector<std::string>{"error", "empty page", "error", "empty page", "Strona C"}));
}

TEST_F(HelpTest, AnEmptyPageShowsNothingAndNoMessage) {
    dir.write("dyz0A.hlp", "");
    start();
    // Stays false if the step never runs, so a help that fails to open fails the test too.
    bool empty = false;
    then([&] {
        empty = helpShown() && pageEmpty() && term.find("Błąd") == tv::Point{-1, -1};
        term.pushKey(tv::kbEsc);
    });
    command(cmHelpProgram);
    run();
    EXPECT_TRUE(empty);
}

TEST_F(HelpTest, LinesAreDrawnAsStoredAndCutAtTheEdge) {
    const std::string wide = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Raw bytes, joined to the page without conversion; the Polish text around them goes through
    // utf8ToCp852.
    std::string controls = "\x01\x0F\x7F";
    dir.write("dyz0A.hlp",
              text::utf8ToCp852(wide) + "\r\n\r\n" + controls + text::utf8ToCp852(" ŁÓDŹ") + "\r\n");
    start();
    std::vector<std::string> rows;
    std::u32string edge;
    std::string rule;
    then([&] {
        // Reads one column more than the view is wide, 17 to 63, to catch text that spills over
        // its right edge.
        for (int r = 0; r < 4; ++r) rows.push_back(term.textAt(kTextX, kTextTop + r, kTextWidth + 1));
        edge = {term.charAt(63, 3), term.charAt(64, 3)};
        rule = term.textAt(16, 17, 48);
        term.pushKey(tv::kbEsc);
    });
    command(cmHelpProgram);
    run();
    // Stops here if the step never ran, since rows[0] to rows[3] are indexed below.
    ASSERT_EQ(rows.size(), 4u);
    // Cut after 46 characters; the column beyond the view stays blank, then comes the scroll bar.
    EXPECT_EQ(rows[0], wide.substr(0, kTextWidth) + " ");
    EXPECT_EQ(trimmed(rows[1]), "");
    // Control bytes show as the PC's glyphs.
    EXPECT_EQ(trimmed(rows[2]), "☺☼⌂ ŁÓDŹ");
    EXPECT_EQ(trimmed(rows[3]), "");
    EXPECT_EQ(edge, (std::u32string{U' ', U'▲'}));
    // The rule above the buttons.
    std::string line;
    // The character takes several bytes in UTF-8, so the line is built by appending a string 48
    // times, one for each column from 16 to 63.
    for (int i = 0; i < 48; ++i) line += "═";
    EXPECT_EQ(rule, line);
}

TEST_F(HelpTest, OnlyTheMouseScrollsThePage) {
    dir.write("dyz0A.hlp", pageFile(numberedLines(30)));
    start();
    std::vector<std::string> first;
    then([&] {
        first.push_back(firstRow());
        term.pushKeys({tv::kbDown, tv::kbPgDn, tv::kbEnd, tv::kbCtrlPgDn});
    });
    then([&] {
        first.push_back(firstRow());
        term.click(kBarDown.x, kBarDown.y);
        term.click(kBarDown.x, kBarDown.y);
    });
    then([&] {
        first.push_back(firstRow());
        term.click(kBarUp.x, kBarUp.y);
    });
    then([&] {
        first.push_back(firstRow());
        term.pushKey(tv::kbEsc);
    });
    command(cmHelpProgram);
    run();
    EXPECT_EQ(first, (std::vector<std::string>{"line 1", "line 1", "line 3", "line 2"}));
}

TEST_F(HelpTest, APageThatFitsDoesNotScroll) {
    dir.write("dyz0A.hlp", pageFile(numberedLines(14)));
    start();
    std::vector<std::string> seen;
    then([&] { term.click(kBarDown.x, kBarDown.y); });
    then([&] {
        seen = {firstRow(), trimmed(textRow(kTextRows - 1))};
        term.pushKey(tv::kbEsc);
    });
    command(cmHelpProgram);
    run();
    EXPECT_EQ(seen, (std::vector<std::string>{"line 1", "line 14"}));
}

TEST_F(HelpTest, APageKeepsItsFirst256Lines) {
    dir.write("dyz0A.hlp", pageFile(numberedLines(300)));
    start();
    std::vector<std::string> bottom;
    then([&] {
        // Drag the indicator to the bottom of the bar.
        term.press({kBarUp.x, kBarUp.y + 1});
        // The indicator starts right below the upper arrow, at row 4, and is dragged to row 19,
        // right above the lower arrow.
        term.moveMouse({kBarDown.x, kBarDown.y - 1});
        term.release({kBarDown.x, kBarDown.y - 1});
    });
    then([&] {
        bottom = {firstRow(), trimmed(textRow(kTextRows - 1))};
        term.pushKey(tv::kbEsc);
    });
    command(cmHelpProgram);
    run();
    EXPECT_EQ(bottom, (std::vector<std::string>{"line 243", "line 256"}));
}

TEST(HelpTextView, HoldsOneSlotPerLineAndLeavesEmptyLinesEmpty) {
    testing_support::TempDir dir;
    std::string bytes = "first\r\n\r\nthird\r\n";
    for (int i = 4; i <= 300; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    dir.write("page.hlp", bytes);
    app::HelpTextView view(tv::Rect(0, 0, 46, 14), nullptr, nullptr, "page.hlp");
    EXPECT_EQ(view.HelpPageLines[0], "first");
    // An empty line still takes its slot, which holds no value rather than an empty string, so
    // "third" stays at index 2.
    EXPECT_FALSE(view.HelpPageLines[1].has_value());
    EXPECT_EQ(view.HelpPageLines[2], "third");
    EXPECT_EQ(view.HelpPageLines[255], "line 256");
    EXPECT_EQ(view.limit, (tv::Point{45, 256}));
}

TEST(HelpPages, AreNamedByTheirLetter) {
    struct Case {
        std::uint8_t page;
        const char* name;
    } cases[] = {{0, "dyz0A.hlp"}, {1, "dyz0B.hlp"}, {5, "dyz0F.hlp"}, {9, "dyz0J.hlp"}, {10, "dyz0K.hlp"}};
    // The page number counts letters from A: 0 gives A, 5 gives F and 10 gives K.
    for (const Case& c : cases) EXPECT_EQ(app::helpPageName(c.page), c.name);
}

TEST(HelpPages, AreFoundInTheCurrentDirectoryFirstThenInTheDataFolders) {
    testing_support::TempDir dir;
    std::filesystem::create_directories("installed");
    std::filesystem::create_directories("built");
    dir.write("installed/dyz0B.hlp", "x");
    dir.write("built/dyz0B.hlp", "x");
    dir.write("built/dyz0C.hlp", "x");
    dir.write("dyz0A.hlp", "x");
    dir.write("installed/dyz0A.hlp", "x");
    // A folder of that name is no page.
    std::filesystem::create_directories("dyz0C.hlp");
    // helpPageFolders() hands out the shared list itself, so it is copied here and put back at the
    // end; otherwise later tests would search these folders.
    const std::vector<std::string> saved = app::helpPageFolders();
    app::helpPageFolders() = {"installed", "built"};
    EXPECT_EQ(app::locateHelpPage("dyz0A.hlp"), "dyz0A.hlp");
    // Both folders hold this page, and the one listed first wins.
    EXPECT_EQ(app::locateHelpPage("dyz0B.hlp"), "installed/dyz0B.hlp");
    EXPECT_EQ(app::locateHelpPage("dyz0C.hlp"), "built/dyz0C.hlp");
    // A page found nowhere comes back under its bare name.
    EXPECT_EQ(app::locateHelpPage("dyz0D.hlp"), "dyz0D.hlp");
    app::helpPageFolders() = saved;
}

}  // namespace
}  // namespace shell_test
