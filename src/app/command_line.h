#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/result.h"

namespace app {

// What the command line of the full-screen program asks for. It takes no arguments of its own: only the
// data folder (-C, as the other programs of the package take it) and the questions about the program.
struct CommandLine {
    std::optional<std::string> dataDir;  // -C: the folder to work in; none: the current one
    bool help = false;                   // -h, --help
    bool version = false;                // --version
};

// The arguments after the program's name; "--" ends the options. A wrong one gives an error whose reason
// (UTF-8, one line) names it.
sys::Result<CommandLine> parseCommandLine(const std::vector<std::string>& args);

// The --help text, UTF-8.
std::string_view usageText();

}  // namespace app
