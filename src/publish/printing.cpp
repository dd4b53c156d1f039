#include "publish/printing.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "sys/directory.h"
#include "sys/directory_lock.h"
#include "sys/folder_path.h"
#include "sys/process.h"

namespace publish {

namespace {

std::string firstLine(const std::string& text) {
    // Without a newline find gives npos, so the whole text is taken.
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

std::optional<std::string> environmentPrinter() {
    // LPDEST wins over PRINTER, and a variable set to nothing counts as unset.
    for (const char* name : {"LPDEST", "PRINTER"})
        if (const char* value = std::getenv(name); value && *value) return std::string(value);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> defaultPrinter(const PrintCommands& commands) {
    if (auto printer = environmentPrinter()) return printer;
    sys::ProcessOutcome asked = sys::runProcess({commands.lpstat, "-d"}, commands.askLimit);
    // The output is read only after a successful exit in time, since otherwise it may be an error
    // text.
    if (!asked.started || asked.timedOut || asked.exitCode != 0) return std::nullopt;
    // "system default destination: NAME"; without one lpstat says "no system default destination".
    constexpr std::string_view kPrefix = "system default destination: ";
    std::string line = firstLine(asked.output);
    if (!line.starts_with(kPrefix)) return std::nullopt;
    std::string name = line.substr(kPrefix.size());
    if (name.empty()) return std::nullopt;
    return name;
}

std::optional<std::string> dataFolderPrintPath(std::string_view name, const std::string& dataDir,
                                               bool ownSession) {
    if (!sys::isSameFile(".", sys::folderToOpen(dataDir))) return std::nullopt;
    if (!ownSession && sys::directoryLockBusy()) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string(name) : (here / name).string();
}

PrintOutcome printPdf(const std::string& savedPath, const PrintCommands& commands) {
    PrintOutcome outcome;
    std::optional<std::string> printer = defaultPrinter(commands);
    if (!printer) {
        outcome.message = "Brak drukarki domyślnej: zapisano plik " + savedPath + ".";
        return outcome;
    }
    outcome.printer = *printer;
    // The name goes after "--", so a file named like an option is still a file.
    sys::ProcessOutcome printed =
        sys::runProcess({commands.lp, "-d", *printer, "--", savedPath}, commands.printLimit);
    if (!printed.started) {
        outcome.message = "Nie można uruchomić programu lp: zapisano plik " + savedPath + ".";
    } else if (printed.timedOut) {
        outcome.message = "Drukarka " + *printer + " nie odpowiada: zapisano plik " + savedPath + ".";
    } else if (printed.exitCode != 0) {
        std::string why = firstLine(printed.output);
        outcome.message = "Drukarka " + *printer + " odmówiła" + (why.empty() ? "" : " (" + why + ")") +
                          ": zapisano plik " + savedPath + ".";
    } else {
        outcome.printed = true;
        outcome.message = "Wysłano do drukarki " + *printer + " (plik " + savedPath + ").";
    }
    return outcome;
}

}  // namespace publish
