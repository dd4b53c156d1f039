#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "app/desktop_windows.h"
#include "roster/roster_screen.h"
#include "roster/roster_window.h"
#include "shell_fixture.h"
#include "support/test_clock.h"
#include "sys/clock.h"

namespace shell_test {

using roster::DutyDate;

// The text rows of a message box in the middle of the 80x25 screen.
inline constexpr int kBoxTextLeft = 23;
inline constexpr int kBoxTextTop = 10;
inline constexpr int kBoxTextWidth = 34;
inline constexpr int kBoxTextRows = 4;

// The whole program on a headless 80x25 terminal: its own four windows, in a temporary directory whose
// settings point both ports nowhere, on 20.3.2024. Every screen seen while the script had run dry (a box
// or dialog waiting for an answer) is kept in `seen`, so a box that the end of the script cancelled
// still counts as shown; so are the words in a message box's place, line breaks taken out.
class ProgramScreen : public ShellFixture {
  protected:
    ProgramScreen() {
        sys::setClock(&clock);
        dir.write("apteka.ini", kSettings);
        term.setIdleHook([this] { look(); });
    }
    void look() {
        seen += term.text(tv::Rect(0, 0, 80, 25)) + "\n";
        // A false -Wrestrict of GCC 12 at -O3 inside std::string's operator+; only this is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        boxWords += "|" + wordsIn(kBoxTextLeft, kBoxTextTop, kBoxTextWidth, kBoxTextRows);
#pragma GCC diagnostic pop
    }
    // The text of the rows of a rectangle joined with blanks, each row trimmed.
    std::string wordsIn(int x, int y, int width, int rows) const {
        std::string words;
        for (int row = y; row < y + rows; ++row) {
            std::string text = trimmed(term.textAt(x, row, width));
            while (!text.empty() && text.front() == ' ') text.erase(text.begin());
            if (text.empty()) continue;
            if (!words.empty()) words += " ";
            words += text;
        }
        return words;
    }
    ~ProgramScreen() override {
        program.reset();
        sys::setClock(nullptr);
    }

    // Back to no program, no state of the last run and nothing seen, for the next case of a table.
    void startOver() {
        program.reset();
        clean();
        seen.clear();
    }

    app::DutyApplication& startProgram() {
        return start(app::openDesktopWindows);
    }

    roster::RosterViewer& roster() const {
        return *static_cast<roster::RosterWindow*>(program->windows().roster)->viewer;
    }
    // A duty stored as the duty editor stores it: CurrentDuty filled, then the broadcast.
    void storeDuty(DutyDate date, std::string_view line1) {
        CurrentDuty = {};
        CurrentDuty.setDate(date);
        CurrentDuty.Line1.setText(line1);
        tv::message(program->deskTop, tv::evBroadcast, cmStoreDuty, nullptr);
    }
    // Ends the program as SIGHUP or SIGTERM would, after the keys pushed before.
    std::uint16_t terminate() {
        term.pushTerminate();
        return run();
    }
    bool wasSeen(std::string_view utf8) const {
        return seen.find(utf8) != std::string::npos;
    }
    bool boxSaid(std::string_view utf8) const {
        return boxWords.find(utf8) != std::string::npos;
    }
    bool onScreen(std::string_view utf8) const {
        return term.find(utf8).x >= 0;
    }
    // Every entry of the directory with its bytes; a left-over temporary file shows up here too.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            out[e.path().filename()] = e.is_directory() ? "<dir>" : dir.read(e.path().filename());
        return out;
    }

    testing_support::TestClock clock;
    std::string seen;
    std::string boxWords;
};

}  // namespace shell_test
