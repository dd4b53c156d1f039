/*
 * Tests the nested event loops behind dialogs and message boxes: how they start, which command
 * they return and what state they leave. execView(), executeDialog() and messageBox() block until
 * something ends the loop, so a test queues its input beforehand or supplies it from an idle hook,
 * which runs while the loop is waiting. When the queued input is used up, an open dialog ends with
 * cmCancel, so a test without an answer still finishes. A terminate request goes further and ends
 * the whole application with cmQuit.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app_fixture.h"
#include "support/run_until_idle.h"
#include "tv/views/button.h"
#include "tv/views/frame.h"
#include "tv/views/message_box.h"
#include "tv/views/static_text.h"

namespace fw_test {
namespace {

using namespace tv;
using namespace text::literals;

class ModalTest : public AppFixture {};

// A view that ends the modal loop it runs in when it sees one key.
struct Ender : View {
    Ender(std::uint16_t key, std::uint16_t result) : View(Rect(0, 0, 1, 1)), key_(key), result_(result) {
        // Without this flag the view could not become the current one of its group, and keys go to
        // the current view.
        options |= ofSelectable;
    }
    void handleEvent(Event& e) override {
        if (e.what == evKeyDown && e.keyDown.keyCode == key_) {
            // endModal() only records the result for the loop around this view, so the event is
            // cleared as well to keep the key from travelling on.
            endModal(result_);
            clearEvent(e);
        }
    }
    std::uint16_t key_, result_;
};

TEST_F(ModalTest, ExecViewRunsTheCallersViewUntilEndModalAndGivesItBack) {
    Log log;
    auto* window = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 30, 10), "W", wnNoNumber));
    auto group = std::make_unique<Group>(Rect(5, 5, 25, 10));
    group->insert(std::make_unique<Ender>(kbF5, 1234));
    bool seenInside = false;
    // The hook is the one place from which the test can look at the desktop while execView() is
    // still blocking. The flag makes it push F5 once, after the group was found in place.
    term.setIdleHook([&] {
        if (!seenInside) {
            seenInside = app.deskTop->contains(group.get());
            term.pushKey(kbF5);
        }
    });
    EXPECT_EQ(app.deskTop->execView(group.get()), 1234);
    EXPECT_TRUE(seenInside);
    // The group is lent and not handed over: it leaves the desktop with no owner and no modal
    // flag, and the unique_ptr goes on owning it. The window that was current before gets its
    // place back.
    EXPECT_FALSE(app.deskTop->contains(group.get()));
    EXPECT_EQ(group->owner, nullptr);
    EXPECT_FALSE(group->state & sfModal);
    EXPECT_EQ(app.deskTop->current, window);
    EXPECT_TRUE(window->state & sfActive);
}

TEST_F(ModalTest, QuitEndsTheApplicationLoop) {
    app.putEvent(Event::command(evCommand, cmQuit));
    EXPECT_EQ(run(), cmQuit);
}

TEST_F(ModalTest, RunningOutOfInputCancelsOpenDialogsAndTheNextRunWorksAgain) {
    // A window that opens a dialog on F4 and records the result.
    struct Opener : Window {
        Opener() : Window(Rect(0, 0, 30, 10), "O", wnNoNumber) {}
        void handleEvent(Event& e) override {
            Window::handleEvent(e);
            if (e.what == evKeyDown && e.keyDown.keyCode == kbF4) {
                // Cleared before the dialog opens, because execView() handles further events
                // before this function returns.
                clearEvent(e);
                // The dialog lives on the stack, which works because execView() returns only when
                // the dialog is finished and detached.
                Dialog d(Rect(10, 5, 40, 12), "D");
                d.insert(std::make_unique<Button>(Rect(2, 3, 12, 5), "OK", cmOK, bfDefault));
                results.push_back(desktop()->execView(&d));
            }
        }
        std::vector<std::uint16_t> results;
    };
    auto* opener = static_cast<Opener*>(app.insertWindow(std::make_unique<Opener>()));
    term.pushKey(kbF4);
    // F4 is the only key, so the dialog opens and finds nothing to read. Both the dialog and the
    // outer loop then give up, and each reports cmCancel.
    EXPECT_EQ(run(), cmCancel);
    EXPECT_EQ(opener->results, (std::vector<std::uint16_t>{cmCancel}));
    // The screen kept is the one shown when the input ran out: the dialog is on it.
    EXPECT_NE(term.find(" D "), (Point{-1, -1}));

    // Dialogs opened later read their answers from the keys queued behind them.
    term.pushKeys({kbF4, kbEnter, kbF4, kbEsc});
    run();
    EXPECT_EQ(opener->results, (std::vector<std::uint16_t>{cmCancel, cmOK, cmCancel}));
}

TEST_F(ModalTest, TerminateEndsNestedDialogsWithCancelAndTheApplicationWithQuit) {
    std::uint16_t dialogResult = 0;
    struct Opener : Window {
        explicit Opener(std::uint16_t& r) : Window(Rect(0, 0, 30, 10), "O", wnNoNumber), result(r) {}
        void handleEvent(Event& e) override {
            Window::handleEvent(e);
            if (e.what == evKeyDown && e.keyDown.keyCode == kbF4) {
                clearEvent(e);
                // The result goes through a reference to a variable of the test, so it can be read
                // after the loop has ended.
                result = messageBox("Zapisać?"_cp, mfConfirmation | mfYesButton | mfNoButton);
                // A second question after the first was cancelled must not wait for input either.
                messageBox("Na pewno?"_cp, mfConfirmation | mfYesButton | mfNoButton);
            }
        }
        std::uint16_t& result;
    };
    app.insertWindow(std::make_unique<Opener>(dialogResult));
    term.pushKey(kbF4);
    term.pushTerminate();
    term.pushKey(kbEnter);  // never read: the program is ending
    EXPECT_EQ(run(), cmQuit);
    // Enter would have pressed the Yes button. Getting cmCancel shows that the terminate request
    // ended the question and that the key behind it was not used as an answer.
    EXPECT_EQ(dialogResult, cmCancel);
}

TEST_F(ModalTest, ATerminateHookCanReactInsteadOfQuitting) {
    struct Stubborn : Application {
        using Application::Application;
        int asked = 0;
        // Overriding this replaces the default reaction to a terminate request. Here the program
        // leaves through an ordinary quit command, and the counter shows that it was asked once.
        void terminateRequested() override {
            ++asked;
            putEvent(Event::command(evCommand, cmQuit));
        }
    };
    HeadlessBackend t;
    Stubborn s(t);
    // Called by the test after construction, when the override is in place.
    s.init();
    t.pushTerminate();
    EXPECT_EQ(runUntilIdle(s), cmQuit);
    EXPECT_EQ(s.asked, 1);
}

// Dialog keys: each case queues keys for a dialog with an OK (default) and a Cancel button.
struct DialogCase {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::uint16_t expected;
};

// Joins the application fixture with the table of cases, so a new application is set up for each
// row.
class DialogKeys : public ModalTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(DialogKeys, EndTheDialogWithTheRightCommand) {
    Dialog d(Rect(20, 5, 60, 15), "Test");
    d.insert(std::make_unique<Button>(Rect(5, 6, 15, 8), "O~K~", cmOK, bfDefault));
    d.insert(std::make_unique<Button>(Rect(20, 6, 30, 8), "Anuluj"_cp, cmCancel, bfNormal));
    // Moves the focus from the button inserted last round to OK. The cases rely on it: Space
    // presses OK, and a single Tab reaches Cancel.
    d.selectNext();
    for (std::uint16_t k : GetParam().keys) term.pushKey(k);
    EXPECT_EQ(app.executeDialog(d), GetParam().expected) << GetParam().name;
}

// Enter goes to the default button unless another button has the focus, in which case that one is
// pressed. The hot letter works with Alt and also alone, as no view here takes typed text. The row
// without keys ends by running out of input.
INSTANTIATE_TEST_SUITE_P(Keys, DialogKeys,
                         testing::Values(DialogCase{"Enter presses the default", {kbEnter}, cmOK},
                                         DialogCase{"Esc cancels", {kbEsc}, cmCancel},
                                         DialogCase{
                                             "Enter on the focused Cancel", {kbTab, kbEnter}, cmCancel},
                                         DialogCase{"Space on the focused button", {kbSpace}, cmOK},
                                         DialogCase{"Alt + hot letter", {altKeyFor('K')}, cmOK},
                                         DialogCase{"Plain hot letter", {0x256B /* k */}, cmOK},
                                         DialogCase{"No answer", {}, cmCancel}));

TEST_F(ModalTest, TheCloseMarkCancelsAModalDialog) {
    Dialog d(Rect(20, 5, 60, 15), "Test");
    d.insert(std::make_unique<Button>(Rect(5, 6, 15, 8), "OK", cmOK, bfDefault));
    // The close mark sits at columns 2..4 of the frame's top line.
    term.click(20 + Frame::kCloseMarkX + 1, 5 + 1);
    EXPECT_EQ(app.executeDialog(d), cmCancel);
}

TEST_F(ModalTest, AButtonClickPutsItsCommandAndReleasingElsewhereDoesNot) {
    // The dialog's origin (20, 5) on the desktop is screen (20, 6); the No button's first row is
    // dialog row 6, so screen row 12, columns 40..48 (the last column is its shadow).
    Dialog d(Rect(20, 5, 60, 15), "Test");
    d.insert(std::make_unique<Button>(Rect(5, 6, 15, 8), "~T~ak"_cp, cmYes, bfDefault));
    d.insert(std::make_unique<Button>(Rect(20, 6, 30, 8), "~N~ie"_cp, cmNo, bfNormal));
    const Point no{43, 12};
    // The button reacts on release and checks the position then. Released five rows lower, the
    // press is dropped, and the click that follows has to work as if nothing had happened.
    term.press(no);
    term.moveMouse({no.x, no.y + 5});
    term.release({no.x, no.y + 5});  // dragged off before release: not pressed
    term.click(no.x, no.y);
    term.pushKey(kbEsc);  // reached only if the click did nothing
    EXPECT_EQ(app.executeDialog(d), cmNo);
}

TEST_F(ModalTest, ABroadcastButtonTellsItsOwnerInsteadOfPuttingACommand) {
    // Declared before the dialog so that it outlives the probe, which writes to it.
    Log log;
    Dialog d(Rect(20, 5, 60, 15), "Test");
    auto* hearer = d.insert(std::make_unique<Probe>(log, "owner's view"));
    // The probe has to ask for broadcasts in its mask, or the message would pass it by unseen.
    hearer->eventMask |= evBroadcast;
    d.insert(std::make_unique<Button>(Rect(5, 6, 15, 8), "~W~staw"_cp, 1009, bfBroadcast));
    d.insert(std::make_unique<Button>(Rect(20, 6, 30, 8), "OK", cmOK, bfDefault));
    term.pushKeys({altKeyFor('W'), kbEsc});
    // A broadcast does not end the dialog, so Esc is still needed and supplies the result. The log
    // must show 1009 as "bc" and not as "cmd".
    EXPECT_EQ(app.executeDialog(d), cmCancel);
    EXPECT_NE(std::find(log.begin(), log.end(), "owner's view bc 1009"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "owner's view cmd 1009"), log.end());
}

class MessageBoxTest : public ModalTest {};

struct BoxCase {
    std::uint16_t options;
    std::vector<std::uint16_t> keys;
    std::uint16_t expected;
};

// The first button has the focus at the start, so Enter gives Yes and two Tabs lead to Cancel. Esc
// returns cmCancel even from a box with nothing but an OK button.
TEST_F(MessageBoxTest, ReturnsTheCommandOfTheButtonChosen) {
    const BoxCase cases[] = {
        {mfError | mfOKButton, {kbEnter}, cmOK},
        {mfError | mfOKButton, {kbEsc}, cmCancel},
        {mfConfirmation | mfYesNoCancel, {kbEnter}, cmYes},
        {mfConfirmation | mfYesNoCancel, {0x316E /* n */}, cmNo},
        {mfConfirmation | mfYesNoCancel, {altKeyFor('N')}, cmNo},
        {mfConfirmation | mfYesNoCancel, {kbTab, kbTab, kbEnter}, cmCancel},
        {mfConfirmation | mfYesNoCancel, {kbTab, kbSpace}, cmNo},
        {mfConfirmation | mfYesNoCancel, {kbEsc}, cmCancel},
        {mfInformation | mfOKCancel, {kbTab, kbEnter}, cmCancel},
        {mfInformation | mfOKCancel, {}, cmCancel},
    };
    for (const BoxCase& c : cases) {
        for (std::uint16_t k : c.keys) term.pushKey(k);
        EXPECT_EQ(messageBox("Tekst"_cp, c.options), c.expected) << c.options << " keys " << c.keys.size();
        // A key left in the queue would answer the next box, and a wrong result would then show up
        // in the wrong case.
        EXPECT_EQ(term.pending(), 0u);
    }
}

TEST_F(MessageBoxTest, IsA40By9DialogCentredOnTheDesktopWithTitleTextAndButtons) {
    std::string screen;
    term.setIdleHook([&] {
        // Taken at the first idle moment, when the box is drawn and waiting; later calls must not
        // overwrite the picture.
        if (screen.empty()) screen = term.text(Rect(20, 8, 60, 17));
    });
    // No key is queued: the box is shown, caught by the hook and then cancelled. On 80 columns and
    // 23 desktop rows it starts at (80 - 40) / 2 = 20 and (23 - 9) / 2 = 7, which is screen row 8
    // below the menu bar.
    messageBox("Błędne ustawienie portu COM"_cp, mfError | mfOKButton);
    // Desktop rows 1..23: the box takes rows 8..16 and columns 20..59.
    const std::string expected =
        "╔═[■]════════════ Błąd ════════════════╗\n"
        "║                                      ║\n"
        "║  Błędne ustawienie portu COM         ║\n"
        "║                                      ║\n"
        "║                                      ║\n"
        "║                                      ║\n"
        "║                  OK   ▄              ║\n"
        "║               ▀▀▀▀▀▀▀▀▀              ║\n"
        "╚══════════════════════════════════════╝";
    EXPECT_EQ(screen, expected);
}

TEST_F(MessageBoxTest, TitlesAndButtonsAreTheFrameworksPolishTexts) {
    struct Case {
        std::uint16_t options;
        const char* title;
        std::vector<const char*> buttons;
    } cases[] = {
        {mfWarning | mfOKButton, " Ostrzeżenie ", {"OK"}},
        {mfError | mfOKButton, " Błąd ", {"OK"}},
        {mfInformation | mfOKButton, " Informacja ", {"OK"}},
        {mfConfirmation | mfYesNoCancel, " Potwierdzenie ", {"Tak", "Nie", "Anuluj"}},
    };
    for (const Case& c : cases) {
        std::string top, buttons;
        // Set anew in every pass, because the hook holds references to the two strings of that
        // pass.
        term.setIdleHook([&] {
            if (top.empty()) {
                top = term.rowText(8);
                // The box starts at row 8 and its buttons are on its row 6, hence 14.
                buttons = term.rowText(14);
            }
        });
        messageBox("x", c.options);
        EXPECT_NE(top.find(c.title), std::string::npos) << top;
        std::size_t from = 0;
        for (const char* b : c.buttons) {
            auto at = buttons.find(b, from);
            EXPECT_NE(at, std::string::npos) << b << " in " << buttons;
            // The next search starts where this label was found, so the order of the buttons is
            // checked as well. If a label is missing the position stays as it was, and the
            // remaining ones are still looked for.
            from = at == std::string::npos ? from : at;
        }
    }
}

}  // namespace
}  // namespace fw_test
