#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_dispatch.h"
#include "display/display_link.h"
#include "display/duty_editor_window.h"
#include "display/own_duty_dialog.h"
#include "display/send_operations.h"
#include "roster/date_input_line.h"
#include "roster/date_text.h"
#include "shared/commands.h"
#include "shared/program_state.h"
#include "support/fake_link.h"
#include "support/program_state_reset.h"
#include "support/run_until_idle.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"
#include "sys/file_faults.h"
#include "sys/port/com_devices.h"
#include "text/cp852.h"
#include "tv/platform/headless/headless_backend.h"
#include "tv/views/application.h"
#include "tv/views/desktop.h"
#include "tv/views/input_line.h"
#include "tv/views/radio_buttons.h"

namespace editor_screen {

inline std::string cp(std::string_view utf8) {
    return text::utf8ToCp852(utf8);
}
inline std::string utf8(std::string_view cp852) {
    return text::cp852ToUtf8(cp852);
}

// The marker as bytes, spelled out so the fixtures do not lean on the code under test.
inline const std::string kMarkerBytes("\x44\x59\xBD\x55\x52\x20\x57\x9D\x41\x53\x4E\x59", 12);

// Where the program puts the editor on the 80x25 screen (desktop coordinates), and the screen row of the
// window's top edge: a control at (x, y) of the window shows at screen (x, kTop + y).
inline const tv::Rect kEditorBounds(0, 10, 80, 23);
inline constexpr int kTop = 11;
inline constexpr int kLineTextX = 8;  // first character of an edit line on the screen

// The application's part of the dispatch, as the program does it: the editor's menu commands come back
// to the desktop as broadcasts, and the own-duty commands are run by the application.
class DispatchingApp : public tv::Application {
  public:
    using tv::Application::Application;
    void handleEvent(tv::Event& event) override {
        tv::Application::handleEvent(event);
        if (event.what == tv::evCommand && app::dispatchCommand(deskTop, event.message.command))
            clearEvent(event);
    }
};

// Stands in for the roster window: counts the store requests and keeps the duty each one carried.
class StoreReceiver : public tv::View {
  public:
    StoreReceiver() : tv::View(tv::Rect(0, 0, 0, 0)) { eventMask |= tv::evBroadcast; }
    void handleEvent(tv::Event& event) override {
        if (event.what == tv::evBroadcast && event.message.command == cmStoreDuty)
            stored.push_back(CurrentDuty);
    }
    std::vector<roster::DutyRecord> stored;
};

using testing_support::FakeLink;

// The frames the port took completely, each from its group byte on (the four start bytes checked).
inline std::vector<std::vector<std::uint8_t>> framesTaken(const FakeLink& link) {
    std::vector<std::vector<std::uint8_t>> out;
    for (const FakeLink::Frame& f : link.frames) {
        const std::vector<std::uint8_t>& b = f.accepted;
        if (b.size() < 7) continue;
        EXPECT_EQ(b[0], 0xFA);
        EXPECT_EQ(b[1], 0xFB);
        EXPECT_EQ(b[2], 0xFC);
        EXPECT_EQ(b[3], 0xFD);
        EXPECT_EQ(b.back(), 0xEE);
        out.emplace_back(b.begin() + 4, b.end() - 1);
    }
    return out;
}

// The group and line bytes of a frame, then the character codes of a capital-letter text as the board
// receives them (letters and blank unchanged, digits and signs plus 67).
inline std::vector<std::uint8_t> frameBody(std::uint8_t group, std::uint8_t line, std::string_view capitals) {
    std::vector<std::uint8_t> out{group, line};
    for (char c : capitals) {
        const auto b = static_cast<std::uint8_t>(c);
        out.push_back(b >= 0x21 && b <= 0x40 ? static_cast<std::uint8_t>(b + 67) : b);
    }
    return out;
}

// A headless 80x25 program screen in a temporary current directory, with a fake port and clock, on which
// a test builds the duty editor where the program puts it.
class EditorScreen : public testing::Test {
  protected:
    EditorScreen() {
        testing_support::resetProgramState();
        sys::fileFaults() = {};
        sys::setPortMaker(&link);
        sys::setClock(&clock);
        sys::setSerialDevice(0, "/fake/com1");
        sys::setSerialDevice(1, "/fake/com2");
        app.init();
        receiver = app.deskTop->insert(std::make_unique<StoreReceiver>());
    }
    ~EditorScreen() override {
        sys::setPortMaker(nullptr);
        sys::setClock(nullptr);
        sys::resetSerialDevices();
        sys::fileFaults() = {};
    }

    // Builds the editor as the start-up does: no number, no window flags, no shadow.
    void build(std::uint8_t mode) {
        OperatingMode = mode;
        auto w = std::make_unique<display::DutyEditorWindow>(kEditorBounds, tv::wnNoNumber);
        w->flags = 0;
        w->state &= static_cast<std::uint16_t>(~tv::sfShadow);
        editor = static_cast<display::DutyEditorWindow*>(app.insertWindow(std::move(w)));
        ASSERT_NE(editor, nullptr);
    }

    void run() { tv::runUntilIdle(app); }
    void broadcast(std::uint16_t command, void* info = nullptr) {
        tv::message(app.deskTop, tv::evBroadcast, command, info);
    }
    // The pharmacy list's choice of a name (UTF-8), or of an entry without a name.
    void choose(std::optional<std::string_view> name) {
        std::string bytes = name ? cp(*name) : std::string();
        broadcast(cmPharmacyChosen, name ? &bytes : nullptr);
    }
    // Fills the lines (UTF-8) and selects a line (0..3) directly, as earlier choices would have left them.
    void setLines(const std::vector<std::string>& lines, std::uint16_t selected) {
        for (std::size_t i = 0; i < 4; ++i)
            editor->editLine(i)->setText(i < lines.size() ? cp(lines[i]) : "");
        editor->LineSelector->setValue(selected);
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const std::string& l : editor->lines()) out.push_back(utf8(l));
        return out;
    }
    void typeDate(std::string_view text) { editor->DateInput->setText(std::string(text)); }
    std::string dateText() const { return editor->DateInput->text(); }
    bool focused(const tv::View* view) const { return (view->state & tv::sfFocused) != 0; }
    bool editorSelected() const { return app.deskTop->current == editor; }
    bool onScreen(std::string_view text) const { return term.find(text).x >= 0; }
    // Clicks the middle of a button of the window given by its bounds' top-left corner.
    void clickButton(int x, int y) { term.click(x + 5, kTop + y); }
    void writeOwnDuty(std::string_view bytes) { dir.write("wlasne.apt", bytes); }

    testing_support::TempDir dir;
    testing_support::TestClock clock{{2024, 3, 5}};
    FakeLink link;
    tv::HeadlessBackend term;
    DispatchingApp app{term};
    StoreReceiver* receiver = nullptr;
    display::DutyEditorWindow* editor = nullptr;
};

// The buttons' places in the window.
struct ButtonAt {
    int x;
    int y;
};
inline constexpr ButtonAt kInsertButton{59, 2};
inline constexpr ButtonAt kDeleteButton{59, 4};
inline constexpr ButtonAt kSaveButton{59, 6};
inline constexpr ButtonAt kClearAllButton{59, 8};
inline constexpr ButtonAt kClearLineButton{59, 10};
inline constexpr ButtonAt kSendTextButton{18, 10};
inline constexpr ButtonAt kSendButton{6, 10};

}  // namespace editor_screen
