#pragma once

#include <array>
#include <string>

#include "sys/result.h"

namespace display {

inline constexpr const char* kOwnDutyFile = "wlasne.apt";
inline constexpr std::size_t kOwnDutyLines = 4;

// The four lines sent to the board for the pharmacy's own duty, in code page 852.
struct OwnDutyText {
    std::array<std::string, kOwnDutyLines> lines;
    bool operator==(const OwnDutyText&) const = default;
};

// Reads the own-duty file; a file that cannot be opened gives four empty lines, lines missing at its end
// are empty and anything after the fourth line is ignored. Failing to read an opened file is an error.
sys::Result<OwnDutyText> ReadOwnDutyText(const std::string& path = kOwnDutyFile);

// Replaces the file with the four lines, each ending in CR LF; on failure the old file stays as it was.
// The caller upper-cases the lines first.
sys::Status WriteOwnDutyText(const OwnDutyText& text, const std::string& path = kOwnDutyFile);

}  // namespace display
