/*
 * Plays user sessions with the own-duty dialog on a scripted terminal and judges them by the bytes
 * left in wlasne.apt or by the text on the screen. A test puts the file in place, queues the
 * command, keys and clicks, and then calls run(), which plays the queue; whatever the session
 * needs must be queued before that. Screen content is picked up by an idle hook during run() and
 * checked afterwards. The file faults are global state, so the tests that set them clear them
 * after their last run().
 */
#include "display/own_duty_dialog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "editor_screen.h"
#include "tv/core/keys.h"

namespace {

using namespace editor_screen;

// The dialog (13, 6, 68, 20) on the desktop is screen (13, 7); its input lines start at (6, 5).
constexpr int kInputTextX = 13 + 6 + 1;
constexpr int kInputTextY = 7 + 5;

class OwnDutyDialog : public EditorScreen {
  protected:
    OwnDutyDialog() { build(2); }
    // Only queues the command. The dialog opens once run() gets to it, and text pushed after this
    // call is then typed into the dialog.
    void openDialog() { term.pushEvent(tv::Event::command(tv::evCommand, cmSetOwnDuty)); }
    // The screen once the scripted input has run out, and whatever box is up then.
    void watchScreen() {
        // Just the first idle moment is kept, since a later one would overwrite it with another
        // screen. Setting idleSeen back to 0 arms the hook for a further run().
        term.setIdleHook([this] {
            if (idleSeen++ == 0) shown = term.text(tv::Rect(0, 1, 80, 24));
        });
    }
    bool showed(std::string_view text) const { return shown.find(text) != std::string::npos; }

    std::string shown;
    int idleSeen = 0;
};

TEST_F(OwnDutyDialog, SavingWritesTheFourLinesInCapitals) {
    struct Case {
        const char* what;
        std::optional<std::string> before;  // nullopt: no file
        std::vector<const char*> typed;     // per line, after Tab; empty text keeps the line
        std::string after;
    };
    // Capitals are made on saving even for lines nobody touched: "noc" comes from the file and
    // ends up as "NOC".
    const Case cases[] = {
        {"no file, one line typed", std::nullopt, {"apteka centralna"}, "APTEKA CENTRALNA\r\n\r\n\r\n\r\n"},
        {"Polish small letters",
         std::nullopt,
         {"ąćęłńóśźż"},
         "\xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD\r\n\r\n\r\n\r\n"},
        {"a file of two lines keeps them and gains two",
         std::string("APTEKA\r\nnoc\r\n"),
         {},
         "APTEKA\r\nNOC\r\n\r\n\r\n"},
        {"typing replaces a shown line",
         std::string("STARA\r\nDRUGA\r\nTRZECIA\r\nCZWARTA\r\n"),
         {"", "nowa"},
         "STARA\r\nNOWA\r\nTRZECIA\r\nCZWARTA\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            writeOwnDuty(*c.before);
        else
            std::filesystem::remove("wlasne.apt");
        openDialog();
        for (std::size_t i = 0; i < c.typed.size(); ++i) {
            if (i > 0) term.pushKey(tv::kbTab);
            term.pushText(c.typed[i]);
        }
        term.pushKey(tv::kbEnter);
        run();
        EXPECT_EQ(dir.read("wlasne.apt"), c.after);
    }
}

TEST_F(OwnDutyDialog, ApotekaCentralnaMakesTheTwentyFourByteFile) {
    openDialog();
    term.pushText("apteka centralna");
    term.pushKey(tv::kbEnter);
    run();
    const std::string file = dir.read("wlasne.apt");
    // 16 characters of text and four line ends of 2 bytes each: 16 + 8 = 24.
    EXPECT_EQ(file.size(), 24u);
    EXPECT_EQ(file, "APTEKA CENTRALNA\r\n\r\n\r\n\r\n");
}

TEST_F(OwnDutyDialog, CancellingLeavesTheFileByteForByte) {
    // A save would turn this into capitals, CR LF line ends and four lines, so unchanged bytes
    // show that nothing was saved.
    const std::string odd = "lower case\nLF alone\r\nno end";  // not as the program would write it
    // The value 0 stands for no key and selects the way out by mouse.
    for (std::uint16_t key : {tv::kbEsc, std::uint16_t{0}}) {
        writeOwnDuty(odd);
        openDialog();
        term.pushText("zmiana");
        if (key != 0) {
            term.pushKey(key);
        } else {
            // Column 45, row 17 hits the third letter of the label, which covers columns 43 to 48.
            term.click(13 + 28 + 4, 7 + 10);  // "Anuluj"
        }
        term.pushKey(tv::kbEnter);  // would save, were the dialog still open
        run();
        EXPECT_EQ(dir.read("wlasne.apt"), odd) << (key ? "Esc" : "Anuluj");
    }
}

TEST_F(OwnDutyDialog, ShowsTheFileLinesCutToFortyWithTheFirstLineFocused) {
    // The change from A to B marks character 40, so a cut made too late shows a B and one made too
    // early lacks an A.
    const std::string sixty = std::string(40, 'A') + std::string(20, 'B');
    writeOwnDuty(sixty + "\r\nDRUGA\r\n");
    std::vector<std::string> cells;
    std::uint8_t selectionColour = 0;
    term.setIdleHook([&] {
        if (!cells.empty()) return;
        cells.push_back(term.textAt(13, 7, 55));
        cells.push_back(term.textAt(13 + 14, 7 + 2, 27));
        cells.push_back(term.textAt(13 + 17, 7 + 3, 20));
        // 44 cells hold the line number, two blanks, 40 characters of text and one cell after
        // them, where a 41st character would show.
        for (int i = 0; i < 4; ++i) cells.push_back(term.textAt(13 + 4, kInputTextY + i, 44));
        cells.push_back(term.textAt(13 + 15, 7 + 10, 23));
        selectionColour = term.attr(kInputTextX, kInputTextY);
    });
    openDialog();
    run();
    // Stops the test before cells is indexed if the hook never ran: 3 texts, 4 input lines and the
    // button row make 8.
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_NE(cells[0].find(" Ustalenie własnego dyżuru "), std::string::npos) << cells[0];
    EXPECT_EQ(cells[1], "Wpisz tekst własnego dyżuru");
    EXPECT_EQ(cells[2], "TAB - następna linia");
    // A false -Wrestrict of GCC 12 at -O3 inside std::string's operator+; only this is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    EXPECT_EQ(cells[3], "1  " + std::string(40, 'A') + " ") << "the first 40 characters, nothing after them";
    EXPECT_EQ(cells[4], "2  DRUGA" + std::string(36, ' '));
    EXPECT_EQ(cells[5], "3" + std::string(43, ' '));
    EXPECT_EQ(cells[6], "4" + std::string(43, ' '));
#pragma GCC diagnostic pop
    EXPECT_EQ(cells[7], "  Zapisz ▄     Anuluj ▄");
    EXPECT_EQ(selectionColour, 0x2F) << "the first line is focused and its text selected";
    EXPECT_EQ(dir.read("wlasne.apt"), sixty + "\r\nDRUGA\r\n")
        << "closing without saving keeps the long line";
}

TEST_F(OwnDutyDialog, TypingGoesToTheFirstLine) {
    openDialog();
    term.pushText("abc");
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_EQ(dir.read("wlasne.apt"), "ABC\r\n\r\n\r\n\r\n");
}

TEST_F(OwnDutyDialog, AFailedWriteIsReportedAndKeepsTheOldFile) {
    writeOwnDuty("STARY TEKST\r\n");
    watchScreen();
    openDialog();
    term.pushText("nowy");
    term.pushKey(tv::kbEnter);
    // Setting the fault after the keys were queued is early enough, because Enter takes effect
    // only inside run().
    sys::fileFaults().renameErrno = ENOSPC;
    run();
    sys::fileFaults() = {};
    EXPECT_EQ(dir.read("wlasne.apt"), "STARY TEKST\r\n");
    EXPECT_TRUE(showed("Błąd")) << shown;
    EXPECT_TRUE(showed("wlasne.apt")) << shown;
    EXPECT_TRUE(showed("brak miejsca na dysku")) << shown;
}

TEST_F(OwnDutyDialog, AFileThatCannotBeReadIsReportedAndNotOffered) {
    writeOwnDuty("STARY TEKST\r\n");
    // Stays set through both runs below, so the second attempt to open the dialog meets the same
    // read error.
    sys::fileFaults().readErrno = EIO;
    watchScreen();
    openDialog();
    run();
    EXPECT_TRUE(showed("Błąd")) << shown;
    EXPECT_TRUE(showed("wlasne.apt")) << shown;

    // Confirming the message leads to no dialog that could save over the file.
    idleSeen = 0;
    openDialog();
    term.pushKey(tv::kbEnter);
    run();
    sys::fileFaults() = {};
    // "Ustalenie" is the first word of the dialog's title, so its absence shows that no dialog
    // followed the message.
    EXPECT_FALSE(showed("Ustalenie")) << shown;
    EXPECT_EQ(dir.read("wlasne.apt"), "STARY TEKST\r\n");
}

}  // namespace
