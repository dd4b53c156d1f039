#include "app/duty_application.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/command_dispatch.h"
#include "app/duty_hours_dialog.h"
#include "app/help_window.h"
#include "app/menus.h"
#include "app/setup_dialog.h"
#include "publish/publish_menu.h"
#include "roster/recovery_file.h"
#include "roster/roster_viewer.h"
#include "roster/roster_window.h"
#include "schedule/roster_end.h"
#include "shared/commands.h"
#include "shared/duty_day.h"
#include "shared/program_state.h"
#include "shared/settings_file.h"
#include "sys/fixed_file_name.h"
#include "sys/port/com_devices.h"
#include "sys/temporary_files.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/desktop.h"
#include "tv/views/menu_bar.h"
#include "tv/views/message_box.h"
#include "tv/views/static_text.h"
#include "tv/views/status_line.h"

namespace app {

using namespace text::literals;

namespace {

constexpr std::string_view kAlreadyRunning =
    "Program jest już uruchomiony w tym katalogu. Zamknij go przed ponownym uruchomieniem."_cp;
// The package's tools hold the directory only while they write; they are not "the program" to close.
constexpr std::string_view kToolRunningHead = "W tym katalogu pracuje program "_cp;
constexpr std::string_view kToolRunningTail = ". Uruchom program ponownie, gdy skończy."_cp;
constexpr std::string_view kLockNotAFile =
    "Plik blokady .dyzury.lock nie jest zwykłym plikiem. Usuń go; do tego czasu druga kopia programu nie zostanie wykryta."_cp;

// The recovery notice needs more room than the usual box.
constexpr tv::Point kRecoveryBoxSize{50, 10};
constexpr std::string_view kRecoveryOneHead = "Znaleziono plik "_cp;
constexpr std::string_view kRecoveryOneTail =
    " z niezapisanymi dyżurami z poprzedniej sesji. Można go wczytać: Odczytaj Listę (F3)."_cp;
constexpr std::string_view kRecoveryManyHead =
    "Znaleziono pliki odzysku z niezapisanymi dyżurami z poprzednich sesji, najnowszy "_cp;
constexpr std::string_view kRecoveryManyTail = ". Można je wczytać: Odczytaj Listę (F3)."_cp;

constexpr std::string_view kTooSmallKeepsDuties = "Niezapisane dyżury trafią wtedy do pliku odzysku."_cp;

// A first start in a new folder: where to begin instead of boxes about files it cannot have yet.
constexpr tv::Point kGreetingBoxSize{56, 9};
constexpr std::string_view kGreeting =
    "Witamy! Ten katalog nie ma jeszcze danych apteki.\n"
    "Apteki dodaje się klawiszem Alt-N (menu Apteki).\n"
    "Listę dyżurów zapisuje się klawiszem F2."_cp;

// A settings file that exists but cannot be read keeps its lines; this run's choice goes beside it.
constexpr std::string_view kSettingsSideSuffix = ".nowy";
constexpr std::string_view kSettingsKeptHead = "Pliku "_cp;
constexpr std::string_view kSettingsKeptWhy = " nie da się odczytać ("_cp;
constexpr std::string_view kSettingsKeptTail =
    "), więc nie został zastąpiony i zachowuje swoje wiersze COM1= i COM2=. Wybrane teraz ustawienia są w pliku "_cp;

// As wide as the 80-column screen allows with room to spare; as high as the notices need.
constexpr int kEndNoticeBoxWidth = 64;
// The box's frame, margins and button around its text.
constexpr int kMessageBoxChrome = 6;

tv::Rect centredOn(const tv::View& desk, tv::Point size) {
    tv::Rect r({0, 0}, size);
    r.move((desk.size.x - size.x) / 2, (desk.size.y - size.y) / 2);
    return r;
}

}  // namespace

DutyApplication::DutyApplication(tv::Backend& backend, const WindowOpener& openWindows)
    : tv::Application(backend) {
    init();
    // Before any data file is read: what another copy holds is neither read nor written.
    start(openWindows, sys::lockDirectory());
}

DutyApplication::DutyApplication(tv::Backend& backend, const WindowOpener& openWindows,
                                 sys::DirectoryLockAttempt lock)
    : tv::Application(backend) {
    init();
    start(openWindows, std::move(lock));
}

void DutyApplication::start(const WindowOpener& openWindows, sys::DirectoryLockAttempt attempt) {
    if (!lockDirectory(std::move(attempt))) return;
    readSettings();
    if (::DutyApp.ComPort == shared::kNoPort) runSetupDialog();
    // Told to end while a start-up dialog or box waited for the user: the rest of the start-up is skipped
    // and the program does not run.
    if (terminating_) return;
    if (openWindows) windows_ = openWindows(*this);
    if (terminating_) return;
    tv::message(deskTop, tv::evBroadcast, cmLoadDefaultRoster, nullptr);
    if (terminating_) return;
    greetNewFolder();
    if (terminating_) return;
    tellAboutRecoveryFiles();
    if (terminating_) return;
    tellAboutRosterEnd();
}

std::uint16_t DutyApplication::run() {
    if (terminating_) return tv::cmQuit;
    std::uint16_t result = tv::cmQuit;
    try {
        result = tv::Application::run();
    } catch (const std::bad_alloc&) {
        // Memory ran out (the program ends with a line saying so): the unsaved duties go to the recovery
        // file first, as when the program is made to end. What failed was most likely one large request,
        // and the recovery file is written in small pieces.
        if (!terminating_) {
            terminating_ = true;
            beforeTerminate();
        }
        throw;
    }
    if (result == tv::cmQuit && !terminating_) finishRun();
    return result;
}

void DutyApplication::finishRun() {
    shutdown();
    if (deskTop) tv::message(deskTop, tv::evBroadcast, cmSaveAtEnd, nullptr);
    tellEndNotices();
}

void DutyApplication::tellEndNotices() {
    const std::vector<std::string>& notices = shared::endNotices();
    if (notices.empty() || !deskTop) return;
    std::string text;
    for (const std::string& notice : notices) text += (text.empty() ? "" : "\n") + notice;
    const int rows = static_cast<int>(tv::wrapText(text, kEndNoticeBoxWidth - kMessageBoxChrome).size());
    const tv::Point boxSize{kEndNoticeBoxWidth, std::min(rows + kMessageBoxChrome, deskTop->size.y)};
    tv::messageBoxRect(centredOn(*deskTop, boxSize), text, tv::mfWarning | tv::mfOKButton);
    shared::clearEndNotices();
}

void DutyApplication::greetNewFolder() {
    if (!shared::NewDataFolder || !deskTop) return;
    tv::messageBoxRect(centredOn(*deskTop, kGreetingBoxSize), kGreeting, tv::mfInformation | tv::mfOKButton);
}

DutyApplication::~DutyApplication() {
    shutdown();
    // The windows write their files (the pharmacy list) while the directory is still locked.
    destroySubviews();
    menuBar = nullptr;
    statusLine = nullptr;
    deskTop = nullptr;
}

bool DutyApplication::lockDirectory(sys::DirectoryLockAttempt attempt) {
    if (attempt.outcome == sys::LockOutcome::Busy) {
        anotherCopyRunning_ = true;
        if (attempt.holder == "dyzury-grafik" || attempt.holder == "dyzury-wyslij")
            tv::errorBox(std::string(kToolRunningHead) + attempt.holder + std::string(kToolRunningTail));
        else
            tv::errorBox(kAlreadyRunning);
        return false;
    }
    // Someone put a link or another non-file at the lock's name: it is not used, and the user is told,
    // but the pharmacy's work goes on as in a directory where no lock file can be made.
    if (attempt.outcome == sys::LockOutcome::NotAFile) tv::errorBox(kLockNotAFile);
    // Unavailable: a directory where no lock file can be made takes no writes either, and each failed
    // write tells the user so.
    directoryLock_ = std::move(attempt.lock);
    // Saves cut short by a crash left their temporary files; with the folder held, none is under way.
    if (directoryLock_.held()) (void)sys::removeTemporaryFiles();
    return true;
}

void DutyApplication::tellAboutRecoveryFiles() {
    const std::vector<std::string> found = roster::FindRecoveryFiles();
    if (found.empty() || !deskTop) return;
    const std::string text =
        found.size() == 1 ? std::string(kRecoveryOneHead) + found.front() + std::string(kRecoveryOneTail)
                          : std::string(kRecoveryManyHead) + found.back() + std::string(kRecoveryManyTail);
    tv::messageBoxRect(centredOn(*deskTop, kRecoveryBoxSize), text, tv::mfInformation | tv::mfOKButton);
}

void DutyApplication::tellAboutRosterEnd() {
    auto* rosterWindow = dynamic_cast<roster::RosterWindow*>(windows_.roster);
    if (!rosterWindow || !rosterWindow->viewer || !deskTop) return;
    const std::optional<schedule::RosterEnd> end =
        schedule::rosterEndOn(rosterWindow->viewer->Duties, shared::dutyDayNow());
    if (!end) return;
    const bool ended = end->kind == schedule::RosterEnd::Kind::Ended;
    tv::messageBox(text::utf8ToCp852(schedule::rosterEndText(*end) + "."),
                   (ended ? tv::mfError : tv::mfWarning) | tv::mfOKButton);
}

void DutyApplication::readSettings() {
    settingsFile_ = sys::findFixedFileName(shared::kSettingsFile);
    const shared::SettingsRead settings = shared::ReadSettings(settingsFile_);
    ::DutyApp.SettingsChanged = false;
    ::DutyApp.ComPort = settings.port;
    settingsReadError_ = settings.readError;
    shared::NewDataFolder = settings.port == shared::kNoPort && !settings.readError;
    if (settings.mode != shared::kModeNone) OperatingMode = settings.mode;
    shared::ChangeHourInForce = settings.changeHour;
    if (settings.com1Device) sys::setSerialDevice(0, *settings.com1Device);
    if (settings.com2Device) sys::setSerialDevice(1, *settings.com2Device);
}

void DutyApplication::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (anotherCopyRunning_) return;
    if (!::DutyApp.SettingsChanged) return;
    ::DutyApp.SettingsChanged = false;
    const std::string path =
        settingsReadError_ ? settingsFile_ + std::string(kSettingsSideSuffix) : settingsFile_;
    const sys::Status written = shared::WriteSettings(::DutyApp.ComPort, ::DutyApp.SavedMode, path);
    if (!written) {
        shared::reportShutdownError(std::string("Nie można zapisać pliku ustawień "_cp) + path + ": " +
                                    written.error().reason);
        return;
    }
    if (settingsReadError_)
        shared::reportEndNotice(std::string(kSettingsKeptHead) + settingsFile_ +
                                std::string(kSettingsKeptWhy) + settingsReadError_->reason +
                                std::string(kSettingsKeptTail) + path + ".");
}

std::unique_ptr<tv::MenuBar> DutyApplication::initMenuBar(tv::Rect r) {
    return buildMenuBar(r);
}

std::unique_ptr<tv::StatusLine> DutyApplication::initStatusLine(tv::Rect r) {
    return buildStatusLine(r);
}

void DutyApplication::terminateRequested() {
    // A second signal while the first is being handled must not write a second recovery file.
    if (!terminating_) {
        terminating_ = true;
        endSignal_ = backend().endSignal();
        beforeTerminate();
    }
    endAllModalLoops(tv::cmQuit);
}

int exitStatus(int endSignal) {
    constexpr int kExitFileNotWritten = 1;
    constexpr int kExitBySignal = 128;
    if (!shared::shutdownErrors().empty()) return kExitFileNotWritten;
    return endSignal > 0 ? kExitBySignal + endSignal : 0;
}

void DutyApplication::screenResized(tv::Point newSize) {
    tv::Application::screenResized(newSize);
    placeWindows(windows_, size);
}

std::string DutyApplication::tooSmallNotice() const {
    return tv::Application::tooSmallNotice() + "\n" + std::string(kTooSmallKeepsDuties);
}

void DutyApplication::beforeTerminate() {
    if (deskTop) tv::message(deskTop, tv::evBroadcast, cmSaveRecovery, nullptr);
}

void DutyApplication::getEvent(tv::Event& event) {
    tv::Application::getEvent(event);
    if (event.what == tv::evKeyDown && event.keyDown.keyCode == tv::kbF1)
        event = tv::Event::command(tv::evCommand, cmHelpKey);
    if (event.what != tv::evCommand || event.message.command != cmHelpKey) return;
    // An open menu closes on a command and hands it on, so the help opens once the menu is gone.
    if (menuBar && menuBar->current >= 0) return;
    clearEvent(event);
    // Within the help the key has nothing more to open.
    tv::View* modal = tv::currentModal();
    if (dynamic_cast<HelpWindow*>(modal)) return;
    // A dialog with a page of its own opens the help there.
    ShowHelpFor(modal ? modal->getHelpCtx() : tv::hcNoContext);
}

void DutyApplication::handleEvent(tv::Event& event) {
    tv::Application::handleEvent(event);
    if (event.what != tv::evCommand) return;
    const std::uint16_t command = event.message.command;
    // The printed and published forms read the roster the roster window holds.
    if (auto* rosterWindow = dynamic_cast<roster::RosterWindow*>(windows_.roster);
        rosterWindow && rosterWindow->viewer &&
        publish::RunPublishCommand(command, rosterWindow->viewer->Duties)) {
        clearEvent(event);
        return;
    }
    // The settings file is known here under the name the folder holds it by.
    if (command == cmDutyHours) {
        clearEvent(event);
        editDutyHours(settingsFile_);
        return;
    }
    if (!dispatchCommand(deskTop, command)) return;
    // Without a roster window nobody decides about the end: quit at once.
    if (command == cmExit && !windows_.roster) putEvent(tv::Event::command(tv::evCommand, tv::cmQuit));
    clearEvent(event);
}

}  // namespace app
