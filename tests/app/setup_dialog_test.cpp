/*
 * Starts the application with no settings file and checks the dialog that then asks for a port and
 * a mode. Input must be queued before start(), because building the application runs the dialog,
 * and the results are read afterwards from the global program state. One test pins down the
 * dialog's look and its place before the windows; the other closes it in different ways and
 * expects the shown choices to be taken.
 */
#include "app/setup_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>

#include "shell_fixture.h"
#include "tv/views/application.h"

namespace shell_test {
namespace {

class SetupDialogTest : public ShellFixture {};

TEST_F(SetupDialogTest, AsksForPortAndModeBeforeAnyWindowOpens) {
    // Starts as true so that the check below fails if the opener is not called at all.
    bool dialogOpenWhenWindowsOpened = true;
    // The screen as it was when the dialog waited for input: no window yet.
    std::string dialogScreen;
    std::vector<char32_t> thirdRow;
    term.setIdleHook([&] {
        if (!dialogScreen.empty()) return;
        dialogScreen = term.text(tv::Rect(10, 8, 61, 18));
        // Row 2 would cross both logging windows, which span columns 0 to 59, so plain backdrop
        // here means neither is open.
        for (int x = 0; x < 80; ++x) thirdRow.push_back(term.charAt(x, 2));
        EXPECT_EQ(term.attr(32, 15), 0x2F)
            << "the focus starts on Zapisz: the selected button's white on green";
        EXPECT_EQ(term.attr(14, 10), 0x70) << "a gray dialog with black text";
    });
    start([&](tv::Application& a) {
        dialogOpenWhenWindowsOpened = tv::currentModal() != nullptr;
        return openLoggingWindows(a);
    });
    EXPECT_FALSE(dialogOpenWhenWindowsOpened);
    EXPECT_EQ(dialogScreen,
              "╔═[■]════════════ Brak parametrów ════════════════╗\n"
              "║                                                 ║\n"
              "║   Port COM         Tryb pracy                   ║\n"
              "║                                                 ║\n"
              "║   COM 1   (•)      1 linia na aptekę   (•)      ║\n"
              "║   COM 2   ( )      2 linie na aptekę   ( )      ║\n"
              "║                                                 ║\n"
              "║                    Zapisz ▄                     ║\n"
              "║                   ▀▀▀▀▀▀▀▀▀                     ║\n"
              "╚═════════════════════════════════════════════════╝");
    // Also proves that the idle hook ran, and keeps the indexing below within the vector.
    ASSERT_EQ(thirdRow.size(), 80u);
    for (int x = 0; x < 80; ++x) ASSERT_EQ(thirdRow[static_cast<std::size_t>(x)], U'░') << x;
}

TEST_F(SetupDialogTest, TakesTheChoicesHoweverItCloses) {
    struct Case {
        const char* how;
        std::function<void(tv::HeadlessBackend&)> input;
        // The port counts from zero, so COM2 is 1; the mode is stored as the number itself, 2 or
        // 4.
        std::uint8_t port;
        std::uint8_t mode;
    } cases[] = {
        {"Enter", [](auto& t) { t.pushKey(tv::kbEnter); }, 0, 2},
        {"Esc", [](auto& t) { t.pushKey(tv::kbEsc); }, 0, 2},
        {"input running out", [](auto&) {}, 0, 2},
        {"COM2 and mode 4, then Enter",
         [](auto& t) {
             // Focus starts on Zapisz: Tab goes to the ports, Down picks COM 2, Tab goes to the
             // modes, Down picks mode 4.
             t.pushKeys({tv::kbTab, tv::kbDown, tv::kbTab, tv::kbDown, tv::kbEnter});
         },
         1, 4},
        {"COM2 and mode 4, then Esc",
         [](auto& t) {
             t.pushKeys({tv::kbTab, tv::kbDown, tv::kbTab, tv::kbDown, tv::kbEsc});
         },
         1, 4},
        {"mode 4 by mouse, then a click on Zapisz",
         [](auto& t) {
             // The dialog's corner is at (10, 8), so this hits its column 42 in row 5, between the
             // parentheses of the two-line mode.
             t.click(52, 13);
             t.click(32, 15);
         },
         0, 4},
        {"COM2 by mouse, then the close mark",
         [](auto& t) {
             t.click(23, 13);
             t.click(13, 8);
         },
         1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Destroying the application can write apteka.ini, so it must go before the file is
        // removed; otherwise the next case would find settings and show no dialog.
        program.reset();
        std::filesystem::remove("apteka.ini");
        clean();
        log.clear();
        c.input(term);
        start();
        EXPECT_EQ(term.pending(), 0u);
        EXPECT_EQ(DutyApp.ComPort, c.port);
        EXPECT_EQ(DutyApp.SavedMode, c.mode);
        EXPECT_EQ(OperatingMode, c.mode);
        EXPECT_TRUE(DutyApp.SettingsChanged);
        // The windows open after the dialog, whichever way it closed, and the start-up ends.
        EXPECT_NE(windowB, nullptr);
        EXPECT_EQ(log, (Log{"a bc 1030", "b bc 1030"}));
    }
}

}  // namespace
}  // namespace shell_test
