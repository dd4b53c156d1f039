#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "record_bytes.h"
#include "roster/duty_record.h"
#include "roster/roster_viewer.h"
#include "roster/roster_window.h"
#include "shared/commands.h"
#include "shared/program_state.h"
#include "support/run_until_idle.h"
#include "support/window_screen.h"
#include "tv/core/commands.h"
#include "tv/views/desktop.h"

namespace roster_screen {

using roster::DutyDate;
using testing_support::cp;

// What the duty editor would hear: one entry per cmDutyFocused, with the duty CurrentDuty held then.
class FocusReceiver : public tv::View {
  public:
    FocusReceiver() : tv::View(tv::Rect(0, 0, 0, 0)) { eventMask |= tv::evBroadcast; }
    void handleEvent(tv::Event& event) override {
        if (event.what == tv::evBroadcast && event.message.command == cmDutyFocused)
            heard.push_back(CurrentDuty);
    }
    std::vector<roster::DutyRecord> heard;
};

using roster_bytes::recordBytes;

inline std::string rosterBytes(std::initializer_list<DutyDate> dates) {
    std::string out;
    for (const DutyDate& d : dates) out += recordBytes(d, "APTEKA " + std::to_string(d.Day));
    return out;
}

// Screen places on the 80x25 screen (the desktop starts on row 1).
inline const tv::Rect kWindowBounds(26, 0, 50, 10);
inline constexpr int kListX = 27;
inline constexpr int kListY = 2;
inline constexpr int kListWidth = 22;
inline constexpr int kListRows = 8;
// The confirmation dialog, the file dialog and a message box, by their top-left corners on the screen.
inline constexpr tv::Point kConfirm{19, 8};
inline constexpr tv::Point kFileDialog{14, 5};
inline constexpr tv::Point kBox{20, 8};

// Colours under the real application palette.
inline constexpr std::uint8_t kActiveRow = 0x1F;
inline constexpr std::uint8_t kInactiveRow = 0x17;
inline constexpr std::uint8_t kFocusedRow = 0x71;

// The common screen (testing_support::WindowScreen), a view that hears cmDutyFocused, and the roster
// window placed as the program places it.
class RosterScreen : public testing_support::WindowScreen {
  protected:
    RosterScreen() {
        term.setIdleHook([this] { ++idleWaits; });
        receiver = app.deskTop->insert(std::make_unique<FocusReceiver>());
        window = placeWindow(std::make_unique<roster::RosterWindow>(kWindowBounds, tv::wnNoNumber));
        list = window->viewer;
    }

    // broadcast() from inside the event loop; returns what ended the loop (cmQuit when the program quit).
    std::uint16_t broadcastInLoop(std::uint16_t command) {
        app.putEvent(tv::Event::command(tv::evBroadcast, command));
        return tv::runUntilIdle(app);
    }

    // Loads dyzury.dyz holding the given bytes, as start-up does.
    void startWith(std::string_view bytes) {
        dir.write("dyzury.dyz", bytes);
        broadcast(cmLoadDefaultRoster);
    }
    // Stores a duty as the duty editor does: CurrentDuty filled, then the broadcast.
    void store(DutyDate d, std::string_view line1) {
        CurrentDuty = {};
        CurrentDuty.setDate(d);
        CurrentDuty.Line1.setText(line1);
        broadcast(cmStoreDuty);
    }

    std::vector<DutyDate> dates() const {
        std::vector<DutyDate> out;
        for (std::size_t i = 0; i < list->Duties.count(); ++i) out.push_back(list->Duties.at(i)->date());
        return out;
    }
    std::string line1(std::size_t i) const { return std::string(list->Duties.at(i)->Line1.text()); }

    // What list row i shows (UTF-8), and a row as it should look: a blank, the text, padding.
    std::string row(int i) const { return term.textAt(kListX, kListY + i, kListWidth); }
    static std::string shown(std::string_view text) { return listRow(text, kListWidth); }

    // How often the script ran out while something still waited for input: 0 after a broadcast means
    // every dialog it opened was closed by the script itself, not cancelled for want of input.
    int idleWaits = 0;

    FocusReceiver* receiver = nullptr;
    roster::RosterWindow* window = nullptr;
    roster::RosterViewer* list = nullptr;
};

}  // namespace roster_screen
