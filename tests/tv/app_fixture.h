#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/run_until_idle.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/platform/headless/headless_backend.h"
#include "tv/views/application.h"
#include "tv/views/desktop.h"
#include "tv/views/dialog.h"
#include "tv/views/group.h"
#include "tv/views/window.h"

namespace fw_test {

// One line per event a probe saw: "<name> key 001B", "<name> cmd 10", "<name> bc 50", "<name> mouse 1".
using Log = std::vector<std::string>;

inline std::string describe(const std::string& name, const tv::Event& e) {
    char buf[32];
    if (e.what & tv::evMouse)
        std::snprintf(buf, sizeof buf, "mouse %d", e.what);
    else if (e.what == tv::evKeyDown)
        std::snprintf(buf, sizeof buf, "key %04X", e.keyDown.keyCode);
    else if (e.what == tv::evCommand)
        std::snprintf(buf, sizeof buf, "cmd %d", e.message.command);
    else if (e.what == tv::evBroadcast)
        std::snprintf(buf, sizeof buf, "bc %d", e.message.command);
    else
        std::snprintf(buf, sizeof buf, "nothing");
    return name + " " + buf;
}

// A view that logs what reaches it and optionally handles (clears) one kind of event. It hears
// broadcasts only when its event mask asks for them.
class Probe : public tv::View {
  public:
    Probe(Log& log, std::string name, const tv::Rect& bounds = tv::Rect(0, 0, 1, 1))
        : tv::View(bounds), log_(log), name_(std::move(name)) {
        eventMask = tv::evMouse | tv::evKeyDown | tv::evCommand;
    }
    void handleEvent(tv::Event& event) override {
        tv::View::handleEvent(event);
        if (event.what == tv::evNothing) return;
        log_.push_back(describe(name_, event));
        if (event.what & clears) clearEvent(event);
    }
    std::uint16_t clears = 0;

  private:
    Log& log_;
    std::string name_;
};

// A window that logs the commands and broadcasts it sees (without handling them).
class LoggingWindow : public tv::Window {
  public:
    LoggingWindow(Log& log, std::string name, const tv::Rect& bounds)
        : tv::Window(bounds, name, tv::wnNoNumber), log_(log), name_(std::move(name)) {}
    void handleEvent(tv::Event& event) override {
        if (event.what & (tv::evCommand | tv::evBroadcast)) log_.push_back(describe(name_, event));
        tv::Window::handleEvent(event);
    }

  private:
    Log& log_;
    std::string name_;
};

// A headless 80x25 application with the framework's default menu bar, desktop and status line.
class AppFixture : public testing::Test {
  protected:
    AppFixture() { app.init(); }

    std::uint16_t run() { return tv::runUntilIdle(app); }
    std::string row(int y) { return term.rowText(y); }

    tv::HeadlessBackend term;
    tv::Application app{term};
};

}  // namespace fw_test
