#include "pharmacies/pharmacy_list_viewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "pharmacy_screen.h"
#include "shared/program_state.h"
#include "tv/core/keys.h"

namespace {

using namespace pharmacy_screen;
using Names = std::vector<std::optional<std::string>>;

// Adds a helper for the tests where the focused row matters. Rename and delete act on that row,
// while for adding it only shows that the focus stays where it was.
class PharmacyListViewerTest : public PharmacyScreen {
  protected:
    // Focuses a row and gives the command as the menu does, with the dialog's answers scripted.
    void onRow(int row, std::uint16_t command, const std::function<void()>& answers) {
        // The focus is moved before the answers are queued and the command comes last, since its
        // dialog takes the queued input at once.
        list->focusItemNum(row);
        answers();
        broadcast(command);
    }
};

// Four entries, already in list order, so row numbers match the file: 0 is the own-duty entry, 1
// and 2 are the APTEKA names, 3 is ZDROWIE.
const std::string kThree = kMarkerBytes + "\r\nAPTEKA NR 1\r\nAPTEKA NR 2\r\nZDROWIE\r\n";

// The focus is kept by row number, not by name. When the 40 digits are added they take row 1,
// "APTEKA NR 1" moves down to row 2, and the focus ends up on the new name.
TEST_F(PharmacyListViewerTest, AddedNamesAreUpperCasedAndGoToTheirSortedPlace) {
    struct Case {
        const char* what;
        const char* typed;  // UTF-8, as the keyboard sends it
        Names expected;     // cp852
        int focused;
    } cases[] = {
        {"Polish small letters",
         "apteka źródło żółć ąęńś",
         {kMarkerBytes, "APTEKA NR 1", "APTEKA NR 2", cp("APTEKA ŹRÓDŁO ŻÓŁĆ ĄĘŃŚ"), "ZDROWIE"},
         1},
        {"already present: dropped",
         "apteka nr 2",
         {kMarkerBytes, "APTEKA NR 1", "APTEKA NR 2", "ZDROWIE"},
         1},
        {"only the first 40 characters are taken",
         "0123456789012345678901234567890123456789XYZ",
         {kMarkerBytes, "0123456789012345678901234567890123456789", "APTEKA NR 1", "APTEKA NR 2", "ZDROWIE"},
         1},
        {"empty: an entry without a name",
         "",
         {kMarkerBytes, std::nullopt, "APTEKA NR 1", "APTEKA NR 2", "ZDROWIE"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows of the table share one fixture. The old window is closed first because closing
        // may write its list, and openWith then puts the new file in place.
        if (window) closeWindow();
        openWith(kThree);
        onRow(1, cmAddPharmacy, [&] {
            term.pushText(c.typed);
            term.pushKey(tv::kbEnter);
        });
        EXPECT_EQ(names(), c.expected);
        // The range has to follow the number of entries, which includes the one without a name.
        EXPECT_EQ(list->range, static_cast<int>(c.expected.size()));
        EXPECT_EQ(list->focused, c.focused) << "the focus keeps its row number";
        EXPECT_TRUE(list->NamesChanged) << "also when the name was dropped";
    }
}

// Upper-casing turns the typed text into the marker's bytes, so the protection comes from the
// content of the entry, not from the way it got into the list.
TEST_F(PharmacyListViewerTest, TheMarkerTypedInLowerCaseBecomesTheProtectedOwnDutyEntry) {
    openWith("APTEKA NR 1\r\n");
    term.pushText("dyżur własny");
    term.pushKey(tv::kbEnter);
    broadcast(cmAddPharmacy);
    ASSERT_EQ(names(), (Names{kMarkerBytes, "APTEKA NR 1"}));
    run();
    EXPECT_EQ(row(0), shown("DYŻUR WŁASNY"));

    // Row 0 now holds the own-duty entry, so Del has to end in the refusal box with both entries
    // kept.
    list->focusItemNum(0);
    term.pushKey(tv::kbDel);
    run();
    EXPECT_TRUE(onScreen("Nie wolno usuwać !!!"));
    EXPECT_EQ(list->range, 2);
}

TEST_F(PharmacyListViewerTest, RefusalsShowAnErrorBoxAndChangeNothing) {
    struct Case {
        const char* what;
        std::string file;
        std::uint16_t command;
        const char* box;  // UTF-8
    } cases[] = {
        {"delete on an empty list", "", cmDeletePharmacy, "Lista jest pusta !"},
        {"rename on an empty list", "", cmModifyPharmacy, "Lista jest pusta !"},
        {"delete the own-duty entry", kThree, cmDeletePharmacy, "Nie wolno usuwać !!!"},
        {"rename the own-duty entry", kThree, cmModifyPharmacy, "Nie wolno modyfikować !!!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (window) closeWindow();
        // A newly opened list has its focus on row 0. With kThree that is the own-duty entry, so
        // the command meets it without any moving.
        openWith(c.file);
        const Names before = names();
        broadcast(c.command);  // the box waits for an answer when the script runs out
        EXPECT_TRUE(onScreen(c.box));
        EXPECT_TRUE(onScreen("Błąd"));
        EXPECT_FALSE(onScreen("Potwierdzenie")) << "no dialog after the box";
        EXPECT_FALSE(onScreen("Zmiana nazwy"));
        EXPECT_EQ(names(), before);
        EXPECT_FALSE(list->NamesChanged);
    }
}

// Enter confirms because the question opens with the focus on Tak.
TEST_F(PharmacyListViewerTest, DelOpensTheQuestionAndEnterDeletes) {
    openWith(kThree);
    list->focusItemNum(2);
    term.pushKeys({tv::kbDel, tv::kbEnter});
    run();
    EXPECT_EQ(names(), (Names{kMarkerBytes, "APTEKA NR 1", "ZDROWIE"}));
    EXPECT_EQ(list->focused, 2) << "the focus stays on the row number";
    EXPECT_TRUE(list->NamesChanged);
    EXPECT_EQ(row(2), shown("ZDROWIE"));
    EXPECT_EQ(term.attr(kListX + 1, kListY + 2), 0x71) << "focus bar on the row";
    // The list is one row shorter, so the place of the old last row has to be cleared on the
    // screen too.
    EXPECT_EQ(row(3), shown(""));
}

// Removing row 3 of four leaves rows 0 to 2, so the focus drops to 2. Removing row 1 leaves the
// focus at 1, now on "APTEKA NR 2".
TEST_F(PharmacyListViewerTest, DeletingMovesTheFocusOnlyWhenTheLastRowWent) {
    struct Case {
        int row;
        Names expected;
        int focused;
    } cases[] = {
        {3, {kMarkerBytes, "APTEKA NR 1", "APTEKA NR 2"}, 2},
        {1, {kMarkerBytes, "APTEKA NR 2", "ZDROWIE"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        if (window) closeWindow();
        openWith(kThree);
        onRow(c.row, cmDeletePharmacy, [&] { term.pushKey(tv::kbEnter); });
        EXPECT_EQ(names(), c.expected);
        EXPECT_EQ(list->focused, c.focused);
    }

    // Down to the last entry, and an entry without a name goes like any other.
    closeWindow();
    // The leading empty line loads as the entry without a name in row 0, with A in row 1. Row 1 is
    // deleted first, so row 0 still means the same entry for the second deletion.
    openWith("\r\nA\r\n");
    onRow(1, cmDeletePharmacy, [&] { term.pushKey(tv::kbEnter); });
    onRow(0, cmDeletePharmacy, [&] { term.pushKey(tv::kbEnter); });
    EXPECT_EQ(list->range, 0);
    EXPECT_TRUE(names().empty());
}

// The offered name is selected, so typed text replaces it and a single Backspace empties it.
// Renaming takes the old entry out and puts the new name in by the sorting rules: "zdrowie" typed
// over "APTEKA NR 1" meets the ZDROWIE already there, and three entries are left.
TEST_F(PharmacyListViewerTest, RenameReplacesTheFocusedEntry) {
    // The 40th character is a blank, so the name cut to 40 ends in a blank, and the expected entry
    // keeps it.
    const std::string fifty = "APTEKA POD ZLOTYM LWEM NA RYNKU GLOWNYM W KRAKOWIE";
    struct Case {
        const char* what;
        std::string file;
        int row;
        std::function<void(tv::HeadlessBackend&)> typing;
        Names expected;
        int focused;
    } cases[] = {
        {"a new name goes to its sorted place",
         kThree,
         1,
         [](tv::HeadlessBackend& t) { t.pushText("zielona"); },
         {kMarkerBytes, "APTEKA NR 2", "ZDROWIE", "ZIELONA"},
         1},
        {"the name of another pharmacy: one entry left",
         kThree,
         1,
         [](tv::HeadlessBackend& t) { t.pushText("zdrowie"); },
         {kMarkerBytes, "APTEKA NR 2", "ZDROWIE"},
         1},
        {"unchanged text: the same name back in its place",
         kThree,
         2,
         [](tv::HeadlessBackend&) {},
         {kMarkerBytes, "APTEKA NR 1", "APTEKA NR 2", "ZDROWIE"},
         2},
        {"editing keeps the text that was offered",
         kThree,
         3,
         [](tv::HeadlessBackend& t) {
             // End drops the selection and goes behind the text; without it " bis" would replace
             // the name instead of extending it.
             t.pushKey(tv::kbEnd);
             t.pushText(" bis");
         },
         {kMarkerBytes, "APTEKA NR 1", "APTEKA NR 2", "ZDROWIE BIS"},
         3},
        {"a long name from the file is offered cut to 40",
         fifty + "\r\n",
         0,
         [](tv::HeadlessBackend&) {},
         {fifty.substr(0, 40)},
         0},
        {"lower case from the file is upper-cased when confirmed",
         "apteka\r\n",
         0,
         [](tv::HeadlessBackend&) {},
         {"APTEKA"},
         0},
        {"an entry without a name can be given one",
         "\r\nA\r\n",
         0,
         [](tv::HeadlessBackend& t) { t.pushText("b"); },
         {"A", "B"},
         0},
        {"emptied: an entry without a name",
         "A\r\n",
         0,
         [](tv::HeadlessBackend& t) { t.pushKey(tv::kbBack); },
         {std::nullopt},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (window) closeWindow();
        openWith(c.file);
        onRow(c.row, cmModifyPharmacy, [&] {
            c.typing(term);
            term.pushKey(tv::kbEnter);
        });
        EXPECT_EQ(names(), c.expected);
        // The focus doesn't follow the renamed entry: ZIELONA goes to row 3, while row 1 stays
        // focused and now holds "APTEKA NR 2".
        EXPECT_EQ(list->focused, c.focused);
        // Confirming is enough to mark the list as changed, even with the text left as it was.
        EXPECT_TRUE(list->NamesChanged);
    }
}

TEST_F(PharmacyListViewerTest, RenameOffersALongNameCutTo40) {
    const std::string fifty = "APTEKA POD ZLOTYM LWEM NA RYNKU GLOWNYM W KRAKOWIE";
    openWith(fifty + "\r\n");
    broadcast(cmModifyPharmacy);
    // Name line at (5, 4) in the dialog at (9, 7): 40 characters from column 15 of screen row 12,
    // and no arrow, so nothing more is held.
    // A false -Wrestrict of GCC 12 at -O3 inside std::string's operator+; only this is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    EXPECT_EQ(term.textAt(14, 12, 42), " " + fifty.substr(0, 40) + " ");
#pragma GCC diagnostic pop
    // Cutting the offered text is not a change by itself; the entry in the list stays whole until
    // the dialog is confirmed.
    EXPECT_FALSE(list->NamesChanged);
}

// Text is typed before most of the cancels, so a dialog that took its line over regardless of the
// answer would be caught.
TEST_F(PharmacyListViewerTest, CancellingADialogChangesNothing) {
    struct Case {
        const char* what;
        std::uint16_t command;
        std::function<void(tv::HeadlessBackend&)> answer;
    } cases[] = {
        {"add, Esc", cmAddPharmacy,
         [](tv::HeadlessBackend& t) {
             t.pushText("nowa");
             t.pushKey(tv::kbEsc);
         }},
        {"add, Anuluj", cmAddPharmacy,
         [](tv::HeadlessBackend& t) {
             t.pushText("nowa");
             // The dialog's corner is at (9, 8) on the screen and its Anuluj button starts 26
             // columns in and 8 rows down, so this hits the first letter of the label.
             t.click(37, 16);
         }},
        {"add, close mark", cmAddPharmacy,
         [](tv::HeadlessBackend& t) {
             t.pushText("nowa");
             // The close mark stands three columns from the left corner, in the frame's top row.
             t.click(12, 8);
         }},
        {"rename, Esc", cmModifyPharmacy,
         [](tv::HeadlessBackend& t) {
             t.pushText("inna");
             t.pushKey(tv::kbEsc);
         }},
        {"rename, Anuluj", cmModifyPharmacy,
         [](tv::HeadlessBackend& t) {
             t.pushText("inna");
             // One column further right than in the add dialog, as the button starts one column
             // later here.
             t.click(38, 16);
         }},
        {"delete, Esc", cmDeletePharmacy, [](tv::HeadlessBackend& t) { t.pushKey(tv::kbEsc); }},
        {"delete, Nie", cmDeletePharmacy, [](tv::HeadlessBackend& t) { t.click(36, 14); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (window) closeWindow();
        openWith(kThree);
        onRow(1, c.command, [&] { c.answer(term); });
        // Input left in the queue would mean that no dialog had opened, and the unchanged list
        // would then prove nothing.
        EXPECT_EQ(term.pending(), 0u) << "the dialog read its answer";
        EXPECT_EQ(names(), (Names{kMarkerBytes, "APTEKA NR 1", "APTEKA NR 2", "ZDROWIE"}));
        EXPECT_EQ(list->focused, 1);
        EXPECT_FALSE(list->NamesChanged);
    }
}

// A command comes as a broadcast and reaches the list without the focus, whereas a key goes to the
// selected window. Row 3 is therefore deleted by the command, and the Del that follows changes
// nothing.
TEST_F(PharmacyListViewerTest, CommandsActOnTheFocusedRowWhileAnotherWindowIsSelected) {
    openWith(kThree);
    list->focusItemNum(3);
    app.insertWindow(std::make_unique<tv::Window>(tv::Rect(0, 10, 80, 23), "DYŻUR", 0));
    ASSERT_FALSE(window->getState(tv::sfSelected));
    term.pushKey(tv::kbEnter);
    broadcast(cmDeletePharmacy);
    EXPECT_EQ(names(), (Names{kMarkerBytes, "APTEKA NR 1", "APTEKA NR 2"}));

    // Del reaches the list only while it has the focus.
    term.pushKeys({tv::kbDel, tv::kbEnter});
    run();
    EXPECT_EQ(list->range, 3);
}

TEST_F(PharmacyListViewerTest, DelIsLeftForOthersAfterTheDeletion) {
    // The key goes on unhandled: a view after the list still sees it.
    struct KeyWatcher : tv::View {
        // A post-process view gets a key after the focused view has had its turn, and only if that
        // view did not clear the event. It has no size, so it covers nothing in the window.
        KeyWatcher() : tv::View(tv::Rect(0, 0, 0, 0)) { options |= tv::ofPostProcess; }
        void handleEvent(tv::Event& e) override {
            if (e.what == tv::evKeyDown && e.keyDown.keyCode == tv::kbDel) ++dels;
        }
        int dels = 0;
    };
    openWith(kThree);
    // The window owns the watcher; the pointer is only for reading the count.
    auto* watcher = window->insert(std::make_unique<KeyWatcher>());
    list->focusItemNum(1);
    term.pushKeys({tv::kbDel, tv::kbEnter});
    run();
    EXPECT_EQ(list->range, 3);
    // The list handled the key and still passed it on, exactly once; the Enter was taken by the
    // dialog.
    EXPECT_EQ(watcher->dels, 1);
}

// --- writing the list back ---

ino_t inodeOf(const char* path) {
    // A save puts a new file in place by renaming, which changes the inode even when the bytes are
    // equal. A failed stat gives 0.
    struct stat st {};
    return ::stat(path, &st) == 0 ? st.st_ino : 0;
}

TEST_F(PharmacyListViewerTest, AnUnchangedListLeavesTheFileUntouched) {
    // Unsorted, lower case, duplicates, an empty line, two markers, a Ctrl-Z tail.
    const std::string bytes = "ZDROWIE\r\napteka\r\n\r\nZDROWIE\r\n" + kMarkerBytes + "\r\n" + kMarkerBytes +
                              "\r\nA\nB\r\n\x1A" + "ignored\r\n";
    openWith(bytes);
    const ino_t before = inodeOf("lista.apt");
    // Moving around, choosing, and every dialog cancelled.
    term.pushKeys({tv::kbDown, tv::kbDown, tv::kbEnter, tv::kbSpace, tv::kbDel, tv::kbEsc});
    // The two Downs pass both markers, where Del would be refused, and stop at row 2, the entry
    // without a name. Enter and space each choose it, and Esc answers the question opened by Del.
    run();
    term.pushKey(tv::kbEsc);
    broadcast(cmAddPharmacy);
    term.pushKey(tv::kbEsc);
    broadcast(cmModifyPharmacy);
    EXPECT_EQ(receiver->chosen.size(), 2u);
    closeWindow();
    EXPECT_EQ(dir.read("lista.apt"), bytes);
    EXPECT_EQ(inodeOf("lista.apt"), before) << "not even rewritten with the same bytes";
    EXPECT_TRUE(shared::shutdownErrors().empty());
}

TEST_F(PharmacyListViewerTest, AChangedListIsRewrittenSortedWithoutDuplicatesOrEmptyLines) {
    const std::string bytes = "ZDROWIE\r\napteka\r\n\r\nZDROWIE\r\n" + kMarkerBytes + "\r\n" + kMarkerBytes +
                              "\r\n\x1A" + "ignored\r\n";
    openWith(bytes);
    term.pushText("zdrowie");  // already present: dropped, but the list counts as changed
    term.pushKey(tv::kbEnter);
    broadcast(cmAddPharmacy);
    closeWindow();
    // "apteka" comes from the file and keeps its lower case, as only confirmed input is
    // upper-cased, and it sorts after ZDROWIE because small letters have higher codes. Both
    // markers stay, while the repeat, the empty line and the text after Ctrl-Z are gone.
    EXPECT_EQ(dir.read("lista.apt"), kMarkerBytes + "\r\n" + kMarkerBytes + "\r\nZDROWIE\r\napteka\r\n");
    EXPECT_TRUE(shared::shutdownErrors().empty());
}

TEST_F(PharmacyListViewerTest, WithoutAFileTheFirstAddedNameCreatesIt) {
    openWindow();
    // Opening the window must not create the file; only the write of a changed list does.
    ASSERT_FALSE(dir.exists("lista.apt"));
    term.pushText("apteka nr 1");
    term.pushKey(tv::kbEnter);
    broadcast(cmAddPharmacy);
    closeWindow();
    EXPECT_EQ(dir.read("lista.apt"), "APTEKA NR 1\r\n");
    EXPECT_TRUE(shared::shutdownErrors().empty());
}

TEST_F(PharmacyListViewerTest, TheListIsWrittenWhenTheApplicationShutsDown) {
    {
        // This application has its own terminal and block, so leaving the block shuts it down
        // while the test can still look at the file. The terminal is declared first and so
        // outlives the application that uses it.
        tv::HeadlessBackend shellTerm;
        tv::Application shell(shellTerm);
        shell.init();
        writeList("B\r\n");
        auto w = std::make_unique<pharmacies::PharmacyWindow>(kWindowBounds, 0);
        // The pointer is taken before the window is moved into the application, as w is empty
        // afterwards.
        auto* viewer = w->viewer;
        shell.insertWindow(std::move(w));
        shellTerm.pushText("a");
        shellTerm.pushKey(tv::kbEnter);
        // Sent to this application's desktop directly, because the fixture's broadcast() serves
        // the fixture's own application.
        tv::message(shell.deskTop, tv::evBroadcast, cmAddPharmacy, nullptr);
        EXPECT_TRUE(viewer->NamesChanged);
        EXPECT_EQ(dir.read("lista.apt"), "B\r\n") << "nothing is written while the program runs";
    }
    EXPECT_EQ(dir.read("lista.apt"), "A\r\nB\r\n");
}

TEST_F(PharmacyListViewerTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        int sys::FileFaults::*fault;
        int code;
        const char* reason;  // UTF-8
    } cases[] = {
        {"write", &sys::FileFaults::writeErrno, ENOSPC, "brak miejsca na dysku"},
        {"flush to disk", &sys::FileFaults::fsyncErrno, EIO, "błąd wejścia-wyjścia"},
        {"replace", &sys::FileFaults::renameErrno, EROFS, "dysk tylko do odczytu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::resetProgramState();
        openWith(kThree);
        term.pushKey(tv::kbEnter);
        onRow(1, cmDeletePharmacy, [] {});
        ASSERT_TRUE(list->NamesChanged);
        sys::fileFaults().*c.fault = c.code;
        closeWindow();
        sys::fileFaults() = {};

        EXPECT_EQ(dir.read("lista.apt"), kThree) << "the old file stays as it was";
        ASSERT_EQ(shared::shutdownErrors().size(), 1u);
        const std::string message = text::cp852ToUtf8(shared::shutdownErrors()[0]);
        EXPECT_NE(message.find("lista.apt"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(message.find("Nie można zapisać listy aptek"), std::string::npos) << message;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            EXPECT_EQ(entry.path().filename(), "lista.apt") << "no temporary file left behind";
    }
}

}  // namespace
