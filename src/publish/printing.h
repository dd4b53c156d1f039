#pragma once

#include <chrono>
#include <optional>
#include <string>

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

// Prints the saved PDF with lp on the default printer. Without one, or when lp fails or does not answer
// in time, the file stays where it was saved and the message says where.
PrintOutcome printPdf(const std::string& savedPath, const PrintCommands& commands = {});

}  // namespace publish
