#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "app/command_line.h"
#include "app/duty_application.h"
#include "shared/folder_owner.h"
#include "shared/program_state.h"
#include "shared/program_version.h"
#include "sys/directory.h"
#include "sys/directory_lock.h"
#include "text/cp852.h"
#include "text/message_line.h"
#include "tv/platform/ncurses/ncurses_backend.h"

namespace {

// A wrong argument, or another copy of the program holds the data directory.
constexpr int kExitUsage = 2;
constexpr int kExitAlreadyRunning = 2;
// Started as root, it could not become the data folder's owner.
constexpr int kExitPrivileges = 3;

int usageError(const std::string& reason) {
    std::fprintf(stderr, "dyzury: %s (zob. dyzury --help)\n", text::afterProgramName(reason).c_str());
    return kExitUsage;
}

// Works in the folder of -C as in the current one: the program's files are all named relative to it.
// Nothing in it is opened here; a file instead of a folder is a wrong argument, as for the other programs.
std::optional<int> enterDataFolder(const std::string& dir) {
    const sys::Result<bool> folder = sys::isDirectory(dir);
    if (folder && !*folder) return usageError("-C " + dir + ": nie jest katalogiem");
    sys::Status entered = folder ? sys::enterDirectory(dir) : sys::Status(folder.error());
    if (!entered) {
        const bool missing = entered.error().code == ENOENT;
        return usageError("-C " + dir + ": " +
                          (missing ? "nie ma takiego katalogu" : "nie można wejść do katalogu"));
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    bool refused = false;
    int endSignal = 0;
    try {
        // Everything the command line asks is answered before any file or the terminal is touched.
        const sys::Result<app::CommandLine> line = app::parseCommandLine({argv + 1, argv + argc});
        if (!line) return usageError(line.error().reason);
        if (line->help) {
            std::fputs(std::string(app::usageText()).c_str(), stdout);
            return 0;
        }
        if (line->version) {
            std::fputs(shared::versionText("dyzury").c_str(), stdout);
            return 0;
        }
        if (line->dataDir)
            if (const std::optional<int> code = enterDataFolder(*line->dataDir)) return *code;
        // Root works in a pharmacy's folder as the pharmacy, before the folder is locked or a file read.
        if (const std::optional<std::string> failed = shared::becomeDataFolderOwner(".")) {
            std::fprintf(stderr, "dyzury: %s; program nie został uruchomiony\n",
                         text::afterProgramName(*failed).c_str());
            return kExitPrivileges;
        }
        // The data folder's lock is tried before the terminal is set up, and before any file of the folder
        // is read: what another copy holds is neither read nor written.
        sys::DirectoryLockAttempt lock = sys::lockDirectory();
        auto terminal = std::make_unique<tv::NcursesBackend>();
        {
            app::DutyApplication program(*terminal, app::openDesktopWindows, std::move(lock));
            refused = program.anotherCopyRunning();
            if (!refused) program.run();
            endSignal = program.endSignal();
        }
        // The terminal is restored before anything is printed.
        terminal.reset();
    } catch (const std::bad_alloc&) {
        // The terminal was restored on the way out; the library's English words would say less.
        std::fprintf(stderr, "dyzury: za mało pamięci\n");
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dyzury: %s\n", text::afterProgramName(e.what()).c_str());
        return 1;
    }
    if (refused) return kExitAlreadyRunning;
    // Told in a box at a normal end; made to end, the program tells them here.
    for (const std::string& notice : shared::endNotices())
        std::fprintf(stderr, "dyzury: %s\n", text::afterProgramName(text::cp852ToUtf8(notice)).c_str());
    for (const std::string& error : shared::shutdownErrors())
        std::fprintf(stderr, "dyzury: %s\n", text::afterProgramName(text::cp852ToUtf8(error)).c_str());
    return app::exitStatus(endSignal);
}
