#pragma once

#include <functional>
#include <memory>

#include "app/desktop_windows.h"
#include "tv/core/backend.h"
#include "tv/views/application.h"

namespace app {

// The program's application object. Building it starts the program: the menu bar and status line,
// the settings (asking for them when the settings file is missing), the four desktop windows, and the
// request to load the default roster. Its fields live in the program-wide ::DutyApp.
class DutyApp : public tv::Application {
  public:
    // Opens the desktop windows at start-up; tests put in their own windows.
    using WindowOpener = std::function<DesktopWindows(tv::Application&)>;

    explicit DutyApp(tv::Backend& backend, WindowOpener openWindows = openDesktopWindows);
    ~DutyApp() override;

    // Writes the settings file when the setup dialog ran. A failure is kept for the report after the
    // terminal is restored; the program is not stopped half-way. Runs once; the destructor calls it.
    void shutdown();

    void handleEvent(tv::Event& event) override;

    const DesktopWindows& windows() const { return windows_; }

  protected:
    std::unique_ptr<tv::MenuBar> initMenuBar(tv::Rect r) override;
    std::unique_ptr<tv::StatusLine> initStatusLine(tv::Rect r) override;
    // SIGTERM, SIGHUP, SIGINT or a lost terminal: the program ends at once, without questions, after
    // beforeTerminate.
    void terminateRequested() override;
    // What the program keeps of the user's work when it is made to end; nothing yet.
    virtual void beforeTerminate() {}

  private:
    void readSettings();

    DesktopWindows windows_;
    bool shutDown_ = false;
};

}  // namespace app
