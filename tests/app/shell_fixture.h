#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/duty_application.h"
#include "app/help_text_view.h"
#include "roster/duty_record.h"
#include "shared/program_state.h"
#include "support/program_state_reset.h"
#include "support/run_until_idle.h"
#include "support/temp_dir.h"
#include "sys/file_faults.h"
#include "sys/port/com_devices.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/platform/headless/headless_backend.h"
#include "tv/views/desktop.h"
#include "tv/views/window.h"

namespace shell_test {

// The bytes of a roster file record whose first two lines are given (UTF-8).
inline std::string record(int day, int month, int year, std::string_view line1, std::string_view line2) {
    roster::DutyRecord r;
    r.setDate({day, month, year});
    r.line(0).setText(text::utf8ToCp852(line1));
    r.line(1).setText(text::utf8ToCp852(line2));
    const roster::RecordBytes bytes = roster::encodeRecord(r);
    return std::string(bytes.begin(), bytes.end());
}

// A settings file for COM1 and mode 2 whose ports lead nowhere, so no test ever reaches a real port.
inline constexpr const char* kSettings = "Port COM=1\r\nTryb=2\r\nCOM1=./no-port-1\r\nCOM2=./no-port-2\r\n";

// One line per message a window saw: "<name> cmd 1002", "<name> bc 1002". The framework's own
// broadcasts (focus, default button, scroll bars) are left out.
using Log = std::vector<std::string>;

class LoggingWindow : public tv::Window {
  public:
    LoggingWindow(Log& log, std::string name, const tv::Rect& bounds)
        : tv::Window(bounds, name, tv::wnNoNumber), log_(log), name_(std::move(name)) {}
    void handleEvent(tv::Event& event) override {
        if (event.what == tv::evCommand || (event.what == tv::evBroadcast && event.message.command >= 1000)) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%s %s %d", name_.c_str(),
                          event.what == tv::evCommand ? "cmd" : "bc", event.message.command);
            log_.push_back(buf);
        }
        tv::Window::handleEvent(event);
    }

  private:
    Log& log_;
    std::string name_;
};

// The program's application on an 80x25 headless terminal in an empty temporary directory, with two
// logging windows in place of the program's own: "a" below, "b" on top (selected). Help pages are
// looked up in that directory only.
class ShellFixture : public testing::Test {
  protected:
    ShellFixture() : savedHelpFolders_(app::helpPageFolders()) {
        app::helpPageFolders().clear();
        clean();
    }
    ~ShellFixture() override {
        program.reset();
        clean();
        app::helpPageFolders() = savedHelpFolders_;
    }

    static void clean() {
        testing_support::resetProgramState();
        sys::resetSerialDevices();
        sys::fileFaults() = {};
    }

    app::DesktopWindows openLoggingWindows(tv::Application& a) {
        windowA = a.insertWindow(std::make_unique<LoggingWindow>(log, "a", tv::Rect(0, 0, 30, 10)));
        windowB = a.insertWindow(std::make_unique<LoggingWindow>(log, "b", tv::Rect(30, 0, 60, 10)));
        return {};
    }

    // Builds the application; the scripted input pushed before is what the start-up reads.
    app::DutyApplication& start(app::DutyApplication::WindowOpener opener = {}) {
        if (!opener) opener = [this](tv::Application& a) { return openLoggingWindows(a); };
        program = std::make_unique<app::DutyApplication>(term, std::move(opener));
        return *program;
    }
    std::uint16_t run() { return tv::runUntilIdle(*program); }
    void command(std::uint16_t cmd) { program->putEvent(tv::Event::command(tv::evCommand, cmd)); }
    std::string row(int y) const { return term.rowText(y); }

    testing_support::TempDir dir;
    tv::HeadlessBackend term;
    Log log;
    tv::Window* windowA = nullptr;
    tv::Window* windowB = nullptr;
    std::unique_ptr<app::DutyApplication> program;

  private:
    std::vector<std::string> savedHelpFolders_;
};

// Trailing blanks off a screen row.
inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace shell_test
