#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/clock.h"
#include "sys/result.h"

namespace sender {

inline constexpr std::string_view kProgramName = "dyzury-wyslij";

// What the command line asks for.
struct Options {
    std::string dataDir;           // -C: where apteka.ini, dyzury.dyz and wlasne.apt are; empty: here
    std::optional<sys::Date> day;  // --dzien: the day whose duty is sent; none: today
    bool dryRun = false;           // --proba: print what would go out, touch no port
    bool ownDuty = false;          // --wlasny: the own-duty text instead of the duty in force
    bool help = false;
    bool version = false;  // --version
};

// The options after the program name ("--" ends them); a wrong one gives an error whose reason (UTF-8)
// names it.
sys::Result<Options> parseOptions(const std::vector<std::string>& args);

// The --help text, UTF-8.
std::string_view usageText();

}  // namespace sender
