#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/desktop_windows.h"
#include "shared/settings_file.h"
#include "sys/directory_lock.h"
#include "sys/result.h"
#include "tv/core/backend.h"
#include "tv/views/application.h"

namespace app {

// The program's application object. Building it starts the program: the menu bar and status line,
// the settings (asking for them when the settings file is missing), the four desktop windows, and the
// request to load the default roster. Its fields live in the program-wide ::DutyApp.
// The program's exit status once the application is gone (its files written): 1 when a file could not
// be written at the end, else 128 + endSignal when a signal ended it (as a shell reports a process the
// signal killed), else 0.
int exitStatus(int endSignal);

class DutyApplication : public tv::Application {
  public:
    // Opens the desktop windows at start-up; tests put in their own windows.
    using WindowOpener = std::function<DesktopWindows(tv::Application&)>;

    explicit DutyApplication(tv::Backend& backend, const WindowOpener& openWindows = openDesktopWindows);
    // The program's own start: the data folder's lock was tried before the terminal was set up, so a
    // second copy says so on a terminal it has not yet taken over. Without it (tests) the lock is taken
    // here.
    DutyApplication(tv::Backend& backend, const WindowOpener& openWindows, sys::DirectoryLockAttempt lock);
    ~DutyApplication() override;

    // Writes the settings file when the setup dialog ran. A failure is kept for the report after the
    // terminal is restored; the program is not stopped half-way. Runs once; the destructor calls it.
    void shutdown();

    // Runs the event loop; at once returns cmQuit when the program was told to end during start-up. After
    // a normal end it writes the files kept until the end and tells, in one box, about any edits that
    // went to a side file.
    std::uint16_t run() override;
    void handleEvent(tv::Event& event) override;
    // F1 opens the help at its first page wherever the user is, a dialog included.
    void getEvent(tv::Event& event) override;

    const DesktopWindows& windows() const { return windows_; }

    // Another copy of the program holds this directory: the user was told, no data file was read, none
    // will be written, and the program must end without running.
    bool anotherCopyRunning() const { return anotherCopyRunning_; }

    // The signal that made the program end without questions (SIGHUP for a terminal that went away), after
    // the unsaved duties went to a recovery file; 0 when it ended by the user's choice.
    int endSignal() const { return endSignal_; }

  protected:
    std::unique_ptr<tv::MenuBar> initMenuBar(tv::Rect r) override;
    std::unique_ptr<tv::StatusLine> initStatusLine(tv::Rect r) override;
    // SIGTERM, SIGHUP, SIGINT, SIGQUIT or a lost terminal: the program ends at once, without questions, after
    // beforeTerminate.
    void terminateRequested() override;
    // What the program keeps of the user's work when it is made to end: unsaved duties go to a
    // recovery file. Runs once, before the open dialogs are cancelled.
    virtual void beforeTerminate();
    // Every window is placed afresh by the start-up layout of the new size.
    void screenResized(tv::Point newSize) override;
    // Also says that leaving from there keeps unsaved duties, as a hang-up does.
    std::string tooSmallNotice() const override;

  private:
    void start(const WindowOpener& openWindows, sys::DirectoryLockAttempt attempt);
    // False when another copy holds the directory.
    bool lockDirectory(sys::DirectoryLockAttempt attempt);
    void readSettings();
    void greetNewFolder();
    void tellAboutRecoveryFiles();
    // Once the windows are up: a box when the roster is about to end or has ended.
    void tellAboutRosterEnd();
    void finishRun();
    void tellEndNotices();

    // The settings file as the folder holds it (a DOS copy is upper-case), read and written under that name.
    std::string settingsFile_ = shared::kSettingsFile;
    // Why a settings file that exists could not be read; it is then never replaced.
    std::optional<sys::Error> settingsReadError_;
    DesktopWindows windows_;
    sys::DirectoryLock directoryLock_;
    bool anotherCopyRunning_ = false;
    bool terminating_ = false;
    int endSignal_ = 0;
    bool shutDown_ = false;
};

}  // namespace app
