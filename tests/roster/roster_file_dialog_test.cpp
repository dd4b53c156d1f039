#include "roster/roster_file_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "roster_screen.h"
#include "support/test_locales.h"
#include "tv/core/keys.h"

namespace {

using namespace roster_screen;

constexpr std::uint16_t kCtrlY = 0x1519;  // empties an input line

// Colours under the real application palette.
constexpr std::uint8_t kInputLine = 0x1F;
constexpr std::uint8_t kButtonNormal = 0x20;
constexpr std::uint8_t kButtonFocused = 0x2F;

// Screen places inside the file dialog.
constexpr int kLineX = kFileDialog.x + 4;
constexpr int kLineY = kFileDialog.y + 3;
constexpr int kEntryX = kFileDialog.x + 5;  // the first column's text
constexpr int kEntryY = kFileDialog.y + 5;
constexpr int kSecondColumnX = kEntryX + 16;

// A directory with one entry of every kind the list shows, in the order it lists them:
// files (read-only, plain, read-only, plain), then the subdirectory and ".."; a hidden file is not listed.
class RosterFileDialogTest : public RosterScreen {
  protected:
    void makeEntries() {
        dir.write(".c.dyz", rosterBytes({{3, 3, 2024}}));
        dir.write("0.dyz", rosterBytes({{3, 3, 2024}}));
        ::chmod((dir.path() + "/0.dyz").c_str(), 0444);
        dir.write("a.dyz", rosterBytes({{1, 3, 2024}}));
        dir.write("b.dyz", rosterBytes({{2, 3, 2024}}));
        ::chmod((dir.path() + "/b.dyz").c_str(), 0444);
        dir.write("dyzury.dyz", rosterBytes({{4, 3, 2024}}));
        dir.write("x.txt", rosterBytes({{5, 3, 2024}}));
        std::filesystem::create_directory(dir.path() + "/sub");
    }
    // A roster with unsaved changes, so that saving has something to write.
    void composeRoster() {
        store({1, 1, 2025}, "APTEKA NR 1");
        store({8, 1, 2025}, "ZDROWIE");
    }
    std::string nameLine() const { return term.textAt(kLineX + 1, kLineY, 29); }
    static std::string padded(std::string_view utf8) {
        std::string out(utf8);
        std::size_t chars = 0;
        for (std::size_t pos = 0; pos < out.size(); ++chars) text::decodeUtf8(out, pos);
        out.append(29 - chars, ' ');
        return out;
    }
};

TEST_F(RosterFileDialogTest, TheSaveDialogListsTheRosterFilesAndStartsOnTheConfirmButton) {
    makeEntries();
    composeRoster();
    broadcast(cmSaveRoster);  // the script runs out with the dialog open: cancelled
    const int x = kFileDialog.x, y = kFileDialog.y;
    EXPECT_EQ(term.charAt(x, y), U'╔') << "bounds (14, 4, 56, 19)";
    EXPECT_EQ(term.charAt(x + 41, y + 14), U'╝');
    EXPECT_NE(term.textAt(x, y, 42).find(" ZAPISANIE LISTY DYŻURÓW "), std::string::npos);
    EXPECT_EQ(term.textAt(x + 3, y + 2, 11), "Nazwa pliku");
    EXPECT_EQ(nameLine(), padded("nie dostępne")) << "the first entry is read-only: not a plain file";
    EXPECT_EQ(term.attr(kLineX, kLineY), kInputLine) << "the name line at (4, 3, 34, 4)";
    const char* column[] = {"0.dyz", "a.dyz", "b.dyz", "dyzury.dyz", "sub/"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(term.textAt(kEntryX, kEntryY + i, 10).substr(0, std::string(column[i]).size()), column[i]);
    EXPECT_EQ(term.textAt(kSecondColumnX, kEntryY, 3), "../") << "two columns, files first";
    EXPECT_FALSE(onScreen("x.txt")) << "only *.dyz files";
    EXPECT_FALSE(onScreen(".c.dyz")) << "no hidden file";
    EXPECT_EQ(term.textAt(x + 2, y + 12, 11), "  Zapisz  ▄") << "confirm button at (2, 12, 13, 14)";
    EXPECT_EQ(term.textAt(x + 13, y + 12, 12), "   Anuluj  ▄") << "Anuluj at (13, 12, 25, 14)";
    EXPECT_EQ(term.attr(x + 4, y + 12), kButtonFocused) << "the confirm button has the focus";
    EXPECT_EQ(term.attr(x + 15, y + 12), kButtonNormal);
    EXPECT_EQ(idleWaits, 1) << "the dialog waited for more input";
    EXPECT_TRUE(list->Modified) << "cancelled: nothing written";
    EXPECT_EQ(dir.read("a.dyz"), rosterBytes({{1, 3, 2024}}));
}

TEST_F(RosterFileDialogTest, TheLoadDialogHasItsOwnTitleAndButton) {
    dir.write("a.dyz", rosterBytes({{1, 3, 2024}}));
    broadcast(cmOpenRoster);
    const int x = kFileDialog.x, y = kFileDialog.y;
    EXPECT_NE(term.textAt(x, y, 42).find(" WCZYTANIE LISTY DYŻURÓW "), std::string::npos);
    EXPECT_EQ(term.textAt(x + 2, y + 12, 11), "  Wczytaj ▄");
    EXPECT_EQ(term.attr(x + 4, y + 12), kButtonFocused);
    EXPECT_EQ(nameLine(), padded("a.dyz")) << "a plain file first: its name";
    EXPECT_TRUE(FileEntryUsable);
    EXPECT_EQ(list->range, 0) << "cancelled: nothing read";
}

struct EntryCase {
    const char* what;
    tv::Point where;
    const char* line;
    bool usable;
};

const EntryCase kEntryCases[] = {
    {"read-only first file", {kEntryX, kEntryY}, "nie dostępne", false},
    {"plain file", {kEntryX, kEntryY + 1}, "a.dyz", true},
    {"read-only file", {kEntryX, kEntryY + 2}, "nie dostępne", false},
    {"another plain file", {kEntryX, kEntryY + 3}, "dyzury.dyz", true},
    {"subdirectory", {kEntryX, kEntryY + 4}, "nie dostępne", false},
    {"parent", {kSecondColumnX, kEntryY}, "nie dostępne", false},
};

TEST_F(RosterFileDialogTest, TheLineFollowsTheFocusedEntryAndSaysWhetherItIsAPlainFile) {
    makeEntries();
    for (const auto& c : kEntryCases) {
        // Start each case from the opposite flag, so a stale value cannot pass.
        FileEntryUsable = !c.usable;
        term.pushKey(tv::kbTab);  // the line, so the list is not yet focused
        term.pushKey(tv::kbTab);  // the list
        term.click(c.where.x, c.where.y);
        broadcast(cmOpenRoster);
        EXPECT_EQ(nameLine(), padded(c.line)) << c.what;
        EXPECT_EQ(FileEntryUsable, c.usable) << c.what;
        EXPECT_EQ(std::filesystem::current_path(), dir.path())
            << c.what << ": the list never changes directory";
        EXPECT_EQ(list->range, 0) << c.what;
    }
}

TEST_F(RosterFileDialogTest, MovingThroughTheListWithKeysUpdatesTheLineEachTime) {
    makeEntries();
    // From the confirm button: Tab to the line, Tab to the list, then down to the read-only file.
    term.pushKeys({tv::kbTab, tv::kbTab, tv::kbDown, tv::kbDown});
    broadcast(cmOpenRoster);
    EXPECT_EQ(nameLine(), padded("nie dostępne"));
    EXPECT_FALSE(FileEntryUsable);
    term.pushKeys({tv::kbTab, tv::kbTab, tv::kbDown});
    broadcast(cmOpenRoster);
    EXPECT_EQ(nameLine(), padded("a.dyz"));
    EXPECT_TRUE(FileEntryUsable);
}

struct AttrCase {
    std::uint8_t attr;
    bool usable;
};

// Only the archive bit alone makes a plain file.
const AttrCase kAttrCases[] = {{0x20, true},  {0x00, false}, {0x21, false}, {0x22, false},
                               {0x24, false}, {0x10, false}, {0x30, false}, {0xFF, false}};

TEST_F(RosterFileDialogTest, TheFocusBroadcastIsJudgedByTheAttributeByteAlone) {
    roster::RosterFileNameLine line(tv::Rect(0, 0, 30, 1), roster::kFileNameLength);
    for (const auto& c : kAttrCases) {
        FileEntryUsable = !c.usable;
        tv::SearchRec rec{c.attr, 0, 176, "plik.dyz"};
        tv::message(&line, tv::evBroadcast, tv::cmFileFocused, &rec);
        EXPECT_EQ(FileEntryUsable, c.usable) << "attribute " << int(c.attr);
        EXPECT_EQ(line.text(), c.usable ? "plik.dyz" : cp("nie dostępne")) << "attribute " << int(c.attr);
        EXPECT_EQ(line.selStart(), 0);
        EXPECT_EQ(line.selEnd(), static_cast<int>(line.text().size())) << "the whole text selected";
    }
}

TEST_F(RosterFileDialogTest, ANameTooLongForTheLineIsNotOfferedCut) {
    roster::RosterFileNameLine line(tv::Rect(0, 0, 30, 1), roster::kFileNameLength);
    tv::SearchRec fits{0x20, 0, 0, std::string(75, 'n') + ".dyz"};
    tv::message(&line, tv::evBroadcast, tv::cmFileFocused, &fits);
    EXPECT_TRUE(FileEntryUsable);
    EXPECT_EQ(line.text(), fits.name);
    // Cut to 79 characters it would name another file, which a save would then create or replace.
    tv::SearchRec tooLong{0x20, 0, 0, std::string(76, 'n') + ".dyz"};
    tv::message(&line, tv::evBroadcast, tv::cmFileFocused, &tooLong);
    EXPECT_FALSE(FileEntryUsable);
    EXPECT_EQ(line.text(), cp("nie dostępne"));
}

TEST_F(RosterFileDialogTest, ATypedNameSavesTheFirstRosterInADirectoryWithoutRosterFiles) {
    composeRoster();
    // Only ".." is listed: the line shows "nie dostępne" and the flag is false.
    term.pushKey(tv::kbTab);
    term.pushText("pierwsza.dyz");
    term.pushKey(tv::kbEnter);
    broadcast(cmSaveRoster);
    ASSERT_TRUE(dir.exists("pierwsza.dyz"));
    std::string expected;
    for (std::size_t i = 0; i < list->Duties.count(); ++i) {
        const auto bytes = roster::encodeRecord(*list->Duties.at(i));
        expected.append(bytes.data(), bytes.size());
    }
    EXPECT_EQ(dir.read("pierwsza.dyz"), expected);
    EXPECT_EQ(dir.read("pierwsza.dyz").size(), 2 * roster::kRecordSize);
    EXPECT_FALSE(list->Modified);
}

TEST_F(RosterFileDialogTest, ATypedNameWinsOverTheEntryFocusedBefore) {
    makeEntries();
    composeRoster();
    // The read-only file focused ("nie dostępne"), then back to the line and a new name typed.
    term.pushKeys({tv::kbTab, tv::kbTab, tv::kbDown, tv::kbDown, tv::kbShiftTab});
    term.pushText("nowa.dyz");
    term.pushKey(tv::kbEnter);
    broadcast(cmSaveRoster);
    EXPECT_TRUE(dir.exists("nowa.dyz"));
    EXPECT_EQ(dir.read("nowa.dyz").size(), 2 * roster::kRecordSize);
    EXPECT_EQ(dir.read("b.dyz"), rosterBytes({{2, 3, 2024}}));
    EXPECT_FALSE(list->Modified);

    // After a plain file was focused, a typed name is used as typed too.
    store({15, 1, 2025}, "TRZECIA");
    term.pushKeys({tv::kbTab, tv::kbTab, tv::kbDown, tv::kbShiftTab});
    term.pushText("inna.dyz");
    term.pushKey(tv::kbEnter);
    broadcast(cmSaveRoster);
    EXPECT_EQ(dir.read("inna.dyz").size(), 3 * roster::kRecordSize);
    EXPECT_EQ(dir.read("a.dyz"), rosterBytes({{1, 3, 2024}})) << "the focused file is left alone";
}

TEST_F(RosterFileDialogTest, ConfirmingWithoutAUsableNameDoesNothing) {
    makeEntries();
    composeRoster();
    struct Case {
        const char* what;
        std::initializer_list<std::uint16_t> keys;
    };
    const Case cases[] = {
        {"a plain file focused, then the line emptied",
         {tv::kbTab, tv::kbTab, tv::kbDown, tv::kbShiftTab, kCtrlY}},
        {"a plain file's name deleted key by key",
         {tv::kbTab, tv::kbTab, tv::kbDown, tv::kbShiftTab, tv::kbBack}},
        {"the read-only first entry", {}},
        {"the subdirectory", {tv::kbTab, tv::kbTab, tv::kbDown, tv::kbDown, tv::kbDown, tv::kbDown}},
    };
    for (const auto& c : cases) {
        run();
        for (std::uint16_t k : c.keys) term.pushKey(k);
        term.pushKey(tv::kbEnter);
        idleWaits = 0;
        broadcast(cmSaveRoster);
        EXPECT_EQ(idleWaits, 0) << c.what << ": Enter closed the dialog";
        EXPECT_FALSE(onScreen("Błąd")) << c.what;
        EXPECT_TRUE(list->Modified) << c.what;
        EXPECT_EQ(dir.read("a.dyz"), rosterBytes({{1, 3, 2024}})) << c.what;
        EXPECT_EQ(dir.read("dyzury.dyz"), rosterBytes({{4, 3, 2024}})) << c.what;
        EXPECT_FALSE(FileEntryUsable) << c.what;
    }
}

TEST_F(RosterFileDialogTest, ADoubleClickConfirmsWithTheClickedEntry) {
    makeEntries();
    term.doubleClick(kEntryX, kEntryY + 1);
    idleWaits = 0;
    broadcast(cmOpenRoster);
    EXPECT_EQ(dates(), (std::vector<DutyDate>{{1, 3, 2024}})) << "a.dyz was read";
    EXPECT_EQ(idleWaits, 0) << "the double click closed the dialog";

    list->Duties.clear();
    list->setRange(0);
    term.doubleClick(kEntryX, kEntryY + 4);
    idleWaits = 0;
    broadcast(cmOpenRoster);
    EXPECT_EQ(list->range, 0) << "a double click on a subdirectory reads nothing";
    EXPECT_EQ(idleWaits, 0) << "and closes the dialog";
    EXPECT_EQ(std::filesystem::current_path(), dir.path());
}

// The entry the user chooses names the file, also when it was focused already and a name had been
// typed into the line since.
TEST_F(RosterFileDialogTest, ChoosingTheFocusedEntryAfterTypingANameUsesTheEntry) {
    dir.write("a.dyz", rosterBytes({{1, 3, 2024}}));
    dir.write("b.dyz", rosterBytes({{2, 3, 2024}}));
    struct Case {
        const char* what;
        bool doubleClick;  // else: Tab to the list and the space bar
    };
    composeRoster();
    for (const Case c : {Case{"a double click", true}, Case{"the space bar", false}}) {
        list->Modified = true;
        // The dialog opens on a.dyz; back to the line and another name typed over it.
        term.pushKey(tv::kbTab);
        term.pushText("nowa.dyz");
        if (c.doubleClick) {
            term.doubleClick(kEntryX, kEntryY);
        } else {
            term.pushKey(tv::kbTab);
            term.pushText(" ");
        }
        idleWaits = 0;
        broadcast(cmSaveRoster);
        EXPECT_EQ(idleWaits, 0) << c.what << " closed the dialog";
        EXPECT_FALSE(dir.exists("nowa.dyz")) << c.what;
        EXPECT_EQ(dir.read("a.dyz").size(), 2 * roster::kRecordSize) << c.what << ": a.dyz was written";
        EXPECT_FALSE(list->Modified) << c.what;
        EXPECT_EQ(dir.read("b.dyz"), rosterBytes({{2, 3, 2024}})) << c.what;
        dir.write("a.dyz", rosterBytes({{1, 3, 2024}}));
    }
}

// Names as the file system holds them (UTF-8; the tests' C locale takes names as UTF-8, as a UTF-8
// locale does) and as the dialog's line shows them, in code page 852 with '?' where it has no letter.
struct HeldNameCase {
    std::string held;
    const char* shown;  // UTF-8, as on the screen
};

const HeldNameCase kHeldNames[] = {
    {"źródło.dyz", "źródło.dyz"},
    {"a\xF0\x9F\x98\x80.dyz", "a?.dyz"},       // an emoji
    {"za\276\242\210\206.dyz", "za????.dyz"},  // code page 852 bytes, as an old program wrote
    {"KOPIA.DYZ", "KOPIA.DYZ"},                // a DOS name, as it always was
    {"", nullptr},                             // filled in below: 75 letters ż, 154 bytes
};

TEST_F(RosterFileDialogTest, AnEntryIsShownInTheCodePageAndOpensTheFileTheFileSystemHolds) {
    for (HeldNameCase c : kHeldNames) {
        std::string shown = c.shown ? c.shown : "";
        if (!c.shown) {
            // As many letters as the line holds: offered whole although its bytes are twice as many.
            c.held.clear();
            for (int i = 0; i < 75; ++i) {
                c.held += "ż";  // this source is UTF-8: two bytes
                shown += "ż";
            }
            c.held += ".dyz";
            shown += ".dyz";
        }
        list->Duties.clear();
        list->setRange(0);
        dir.write(c.held, rosterBytes({{7, 3, 2024}}));
        // The only file: the dialog opens on it; Enter loads it.
        term.pushKey(tv::kbEnter);
        broadcast(cmOpenRoster);
        EXPECT_EQ(dates(), (std::vector<DutyDate>{{7, 3, 2024}})) << shown << ": the real file was read";
        EXPECT_FALSE(onScreen("Błąd")) << shown;
        // The line shows it in the code page, and it stays usable.
        roster::RosterFileNameLine line(tv::Rect(0, 0, 30, 1), roster::kFileNameLength);
        FileEntryUsable = false;
        tv::SearchRec rec{sys::kAttrArchive, 0, 176, c.held};
        tv::message(&line, tv::evBroadcast, tv::cmFileFocused, &rec);
        EXPECT_EQ(line.text(), cp(shown));
        EXPECT_TRUE(FileEntryUsable) << shown;
        std::filesystem::remove(dir.path() + "/" + c.held);
    }
}

TEST_F(RosterFileDialogTest, EntriesShownAlikeStillOpenTheirOwnFiles) {
    dir.write("a\xF0\x9F\x98\x80.dyz", rosterBytes({{1, 3, 2024}}));  // a grinning face
    dir.write("a\xF0\x9F\x99\x82.dyz", rosterBytes({{2, 3, 2024}}));  // a smiling face
    // Both show as "a?.dyz": the second one is chosen.
    term.pushKeys({tv::kbTab, tv::kbTab, tv::kbDown, tv::kbEnter});
    broadcast(cmOpenRoster);
    EXPECT_EQ(dates(), (std::vector<DutyDate>{{2, 3, 2024}}));
}

TEST_F(RosterFileDialogTest, ATypedNameGoesToTheFileSystemInUtf8) {
    composeRoster();
    term.pushKey(tv::kbTab);
    term.pushText("zażółć.dyz");
    term.pushKey(tv::kbEnter);
    broadcast(cmSaveRoster);
    EXPECT_TRUE(dir.exists("zażółć.dyz")) << "UTF-8 bytes";
    EXPECT_FALSE(dir.exists("za\276\242\210\206.dyz")) << "no code page 852 bytes";
    EXPECT_FALSE(list->Modified);

    // And read back by typing its name, with another file focused first.
    list->Duties.clear();
    list->setRange(0);
    dir.write("a.dyz", rosterBytes({{1, 3, 2024}}));
    term.pushKeys({tv::kbTab, tv::kbTab, tv::kbDown, tv::kbShiftTab});
    term.pushText("zażółć.dyz");
    term.pushKey(tv::kbEnter);
    broadcast(cmOpenRoster);
    EXPECT_EQ(dates(), (std::vector<DutyDate>{{1, 1, 2025}, {8, 1, 2025}}));

    // A name that is not there is said as typed.
    term.pushKey(tv::kbTab);
    term.pushText("żaden.dyz");
    term.pushKey(tv::kbEnter);
    broadcast(cmOpenRoster);
    EXPECT_TRUE(onScreen("żaden.dyz")) << term.text(tv::Rect(0, 0, 80, 25));
}

// In a locale of another encoding names go to the file system in it, and come back in Polish letters; a
// typed name it cannot hold is refused when confirmed, with the dialog left open.
TEST_F(RosterFileDialogTest, InALocaleOfAnotherEncodingNamesGoToTheFileSystemInIt) {
    if (const std::string why = testing_support::makeIso88592Locale(); !why.empty()) GTEST_SKIP() << why;
    testing_support::CtypeLocale locale("pl_PL.ISO-8859-2");
    ASSERT_TRUE(locale.ok());
    composeRoster();
    term.pushKey(tv::kbTab);
    term.pushText("zażółć.dyz");
    term.pushKey(tv::kbEnter);
    broadcast(cmSaveRoster);
    EXPECT_TRUE(dir.exists("za\xBF\xF3\xB3\xE6.dyz")) << "ISO-8859-2 bytes";
    EXPECT_FALSE(list->Modified);
    broadcast(cmOpenRoster);
    EXPECT_EQ(nameLine(), padded("zażółć.dyz")) << "listed back in Polish letters";

    // A line glyph of the code page has no byte in ISO-8859-2.
    list->Modified = true;
    term.pushKey(tv::kbTab);
    term.pushText("a╬b.dyz");
    term.pushKey(tv::kbEnter);
    idleWaits = 0;
    broadcast(cmSaveRoster);
    EXPECT_TRUE(onScreen("Nie można użyć nazwy a╬b.dyz:")) << term.text(tv::Rect(0, 0, 80, 25));
    EXPECT_EQ(idleWaits, 1) << "the box waited, over the dialog still open";
    EXPECT_TRUE(list->Modified) << "nothing written";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "only zażółć.dyz";
}

}  // namespace
