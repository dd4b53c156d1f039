/*
 * Checks what start-up takes from an existing settings file, where the desktop windows go for a
 * given screen size, and what fixWindow does to a window. The settings tests write apteka.ini,
 * build the application and read the global state and the serial device names. The layout test
 * needs no application, since it just compares rectangles computed from a size.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/desktop_windows.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

class StartupTest : public ShellFixture {};

TEST_F(StartupTest, TakesPortAndModeFromTheSettingsFileWithoutAsking) {
    // The port line counts from one and the stored port from zero, so "Port COM=2" gives 1. A
    // missing mode or a mode of 3 gives 0, and an empty file still counts as a settings file, so
    // no dialog appears.
    struct Case {
        const char* what;
        std::string file;
        std::uint8_t port;
        std::uint8_t mode;
    } cases[] = {
        {"COM2 and mode 4", "Port COM=2\r\nTryb=4\r\n", 1, 4},
        {"COM1 and mode 2", "Port COM=1\r\nTryb=2\r\n", 0, 2},
        {"no mode line", "Port COM=2\r\n", 1, 0},
        {"a mode of 3", "Port COM=1\r\nTryb=3\r\n", 0, 0},
        {"an empty file", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        clean();
        log.clear();
        dir.write("apteka.ini", c.file);
        start();
        EXPECT_EQ(term.find("Brak parametrów"), (tv::Point{-1, -1}));
        EXPECT_EQ(DutyApp.ComPort, c.port);
        EXPECT_EQ(OperatingMode, c.mode);
        // Stays 0 even when the file gives mode 4, unlike after the setup dialog, which fills it
        // with the chosen mode.
        EXPECT_EQ(DutyApp.SavedMode, 0);
        EXPECT_FALSE(DutyApp.SettingsChanged);
        // Once the windows are open they are told to load the default roster.
        EXPECT_EQ(log, (Log{"a bc 1030", "b bc 1030"}));
    }
}

TEST_F(StartupTest, TheSettingsNameTheDevicesBehindThePorts) {
    struct Case {
        const char* what;
        std::string file;
        std::string com1;
        std::string com2;
    } cases[] = {
        // An empty device: the port keeps its default.
        {"no device lines: the defaults", "Port COM=1\r\nTryb=2\r\n", "", ""},
        {"both", "Port COM=1\r\nCOM1=/dev/ttyUSB0\r\nCOM2=/dev/pts/7\r\nTryb=2\r\n", "/dev/ttyUSB0",
         "/dev/pts/7"},
        {"COM2 only", "COM2=/dev/ttyUSB1\r\nPort COM=2\r\n", "", "/dev/ttyUSB1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        clean();
        // Read after clean() has reset the devices and before start() applies the file; at other
        // times these might not be the defaults.
        const std::string default1 = sys::serialDevice(0);
        const std::string default2 = sys::serialDevice(1);
        dir.write("apteka.ini", c.file);
        start();
        EXPECT_EQ(sys::serialDevice(0), c.com1.empty() ? default1 : c.com1);
        EXPECT_EQ(sys::serialDevice(1), c.com2.empty() ? default2 : c.com2);
    }
}

TEST(DesktopLayout, FollowsTheScreenSize) {
    // Extra space widens the roster and pharmacy windows, which then overlap. For 100x30, the 20
    // extra columns move the roster's right edge from 50 to 70, the 5 extra rows move the bottom
    // from 10 to 15, and the editor ends at 30 - 2 = 28. The calendar keeps 26x10.
    struct Case {
        tv::Point screen;
        app::DesktopLayout layout;
    } cases[] = {
        // On 80x25 the windows tile the desktop's 80x23 cells.
        {{80, 25},
         {tv::Rect(26, 0, 50, 10), tv::Rect(50, 0, 80, 10), tv::Rect(0, 10, 80, 23), tv::Rect(0, 0, 26, 10)}},
        // On 80x24 the top windows keep their height and the editor gives up a row.
        {{80, 24},
         {tv::Rect(26, 0, 50, 10), tv::Rect(50, 0, 80, 10), tv::Rect(0, 10, 80, 22), tv::Rect(0, 0, 26, 10)}},
        {{120, 24},
         {tv::Rect(26, 0, 90, 10), tv::Rect(50, 0, 120, 10), tv::Rect(0, 10, 120, 22),
          tv::Rect(0, 0, 26, 10)}},
        {{100, 30},
         {tv::Rect(26, 0, 70, 15), tv::Rect(50, 0, 100, 15), tv::Rect(0, 10, 100, 28),
          tv::Rect(0, 0, 26, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.x);
        const app::DesktopLayout l = app::desktopLayout(c.screen);
        EXPECT_EQ(l.roster, c.layout.roster);
        EXPECT_EQ(l.pharmacies, c.layout.pharmacies);
        EXPECT_EQ(l.editor, c.layout.editor);
        EXPECT_EQ(l.calendar, c.layout.calendar);
    }
}

TEST_F(StartupTest, AFixedWindowHasNoMarksNoShadowAndStaysInPlace) {
    dir.write("apteka.ini", kSettings);
    tv::Window* fixed = nullptr;
    start([&](tv::Application& a) {
        auto w = std::make_unique<tv::Window>(tv::Rect(10, 2, 40, 8), "FIXED", tv::wnNoNumber);
        app::fixWindow(*w);
        EXPECT_EQ(w->state, 0x0801);
        // The desktop takes ownership; the raw pointer kept here is for looking at the window
        // later.
        fixed = a.deskTop->insert(std::move(w));
        return app::DesktopWindows{};
    });
    // A drag on the top line and a click where the close mark would be change nothing.
    term.press({20, 3});
    // Desktop row 2 is screen row 3, below the menu bar, so the press hits the title line. A
    // movable window would shift by 10 columns and 7 rows.
    term.moveMouse({30, 10});
    term.release({30, 10});
    term.click(12, 3);
    run();
    // Must hold before the pointer is used, since a closed window would leave it dangling.
    ASSERT_TRUE(program->deskTop->contains(fixed));
    EXPECT_EQ(fixed->getBounds(), tv::Rect(10, 2, 40, 8));
    EXPECT_EQ(term.textAt(10, 3, 30), "╔══════════ FIXED ═══════════╗");
    // No shadow beside or below it.
    EXPECT_EQ(term.attr(40, 4), term.attr(60, 4));
    // The window covers screen rows 3 to 8, so row 9 is the first below it, compared with open
    // desktop at column 60.
    EXPECT_EQ(term.attr(15, 9), term.attr(60, 9));
}

}  // namespace
}  // namespace shell_test
