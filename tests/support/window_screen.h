#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "support/program_state_reset.h"
#include "support/run_until_idle.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"
#include "sys/directory.h"
#include "sys/file_faults.h"
#include "text/cp852.h"
#include "tv/core/geometry.h"
#include "tv/platform/headless/headless_backend.h"
#include "tv/views/application.h"
#include "tv/views/desktop.h"

namespace testing_support {

// The common ground of the screen tests of one of the program's windows: a headless 80x25 application
// with the real colours, a temporary current directory for the data files, a fixed date (TestClock's),
// the program-wide state reset, and no file or directory fault left set before or after a test.
class WindowScreen : public testing::Test {
  protected:
    WindowScreen() {
        resetProgramState();
        sys::fileFaults() = {};
        app.init();
    }
    ~WindowScreen() override {
        sys::fileFaults() = {};
        sys::directoryFaults() = {};
    }

    // Inserts a window as the program places its four fixed windows: no frame buttons, visible and exposed.
    template <class W>
    W* placeWindow(std::unique_ptr<W> window) {
        window->flags = 0;
        window->state = tv::sfVisible | tv::sfExposed;
        return static_cast<W*>(app.insertWindow(std::move(window)));
    }

    // A command as the application re-broadcasts it to the desktop; a dialog it opens reads the scripted
    // input, and whatever is still open when the script runs out is cancelled.
    void broadcast(std::uint16_t command) { tv::message(app.deskTop, tv::evBroadcast, command, nullptr); }
    void run() { tv::runUntilIdle(app); }

    // Whether the screen shows the text anywhere (UTF-8).
    bool onScreen(std::string_view utf8) const { return term.find(utf8).x >= 0; }

    // A list row as it should look on the screen: one blank, then the text (UTF-8), padded with blanks to
    // width characters.
    static std::string listRow(std::string_view utf8, int width) {
        // A false -Wrestrict of GCC 12 at -O3 inside std::string's operator+; only this is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        std::string out = " " + std::string(utf8);
#pragma GCC diagnostic pop
        std::size_t chars = 0;
        for (std::size_t pos = 0; pos < out.size(); ++chars) text::decodeUtf8(out, pos);
        if (chars < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - chars, ' ');
        return out;
    }

    TestClock clock;
    ClockGuard clockGuard{clock};
    TempDir dir;
    tv::HeadlessBackend term;
    tv::Application app{term};
};

// Code page 852 bytes of a UTF-8 text, as the data files and the views hold them.
inline std::string cp(std::string_view utf8) {
    return text::utf8ToCp852(utf8);
}

}  // namespace testing_support
