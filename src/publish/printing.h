#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace publish {

// The CUPS client programs and how long each may take: a printer or server that does not answer must
// not hold the pharmacy's screen.
struct PrintCommands {
    std::string lpstat = "lpstat";
    std::string lp = "lp";
    std::chrono::milliseconds askLimit{5000};
    std::chrono::milliseconds printLimit{15000};
};

// What became of a PDF given to the printer. message is the UTF-8 sentence the user is shown.
struct PrintOutcome {
    bool printed = false;
    std::string printer;  // the printer it went to
    std::string message;
};

// The printer lp would use: $LPDEST or $PRINTER when set, else the system default that lpstat reports;
// none without a CUPS client, a server or a default printer.
std::optional<std::string> defaultPrinter(const PrintCommands& commands);

// Where a PDF to print named name is saved, by one rule for the program's menu and dyzury-grafik: in the
// current directory when that is the data folder (dataDir, "" for the current one) and no other copy of
// the program works there, as the program keeps its own files there. The caller that is the program's
// own session in that folder says so (ownSession); any other asks the folder's lock with
// sys::directoryLockBusy, which writes nothing. Gives the full path, so the message says where to find
// the file; none when the PDF belongs in a new file only this user can reach (sys::writePrivateFile),
// never at a fixed name in a folder others may write.
std::optional<std::string> dataFolderPrintPath(std::string_view name, const std::string& dataDir,
                                               bool ownSession);

// Prints the saved PDF with lp on the default printer. Without one, or when lp fails or does not answer
// in time, the file stays where it was saved and the message says where.
PrintOutcome printPdf(const std::string& savedPath, const PrintCommands& commands = {});

}  // namespace publish
