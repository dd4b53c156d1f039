#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/program_state.h"
#include "sys/result.h"

namespace shared {

inline constexpr const char* kSettingsFile = "apteka.ini";

// What the settings file says. The caller stores port in DutyApp.ComPort and, when it is not kModeNone,
// mode in OperatingMode.
struct SettingsRead {
    std::uint8_t port = kNoPort;  // 0 = COM1, 1 = COM2, kNoPort when the file cannot be opened
    std::uint8_t mode = kModeNone;
    // Device paths of the ports (USB adapters, tests); without them COM1 and COM2 are /dev/ttyS0 and
    // /dev/ttyS1.
    std::optional<std::string> com1Device;
    std::optional<std::string> com2Device;
    // Set when the file exists but cannot be read (no access, a directory, a read error): then it must not
    // be replaced, or its device lines would be lost. Unset for a missing file.
    std::optional<sys::Error> readError;
};

// Reads the settings: a line starting with "Port" selects COM1 or COM2 by its last character "1" or "2",
// one starting with "Tryb" the mode by "2" or "4"; the last such line wins. Lines "COM1=<path>" and
// "COM2=<path>" name the devices. A file that opens but names no port gives COM1.
SettingsRead ReadSettings(const std::string& path = kSettingsFile);

// Replaces the file with "Port COM=<1|2>" and "Tryb=<2|4>" lines, keeping the device lines of the old file.
// port must be 0 or 1 and mode 2 or 4.
sys::Status WriteSettings(std::uint8_t port, std::uint8_t mode, const std::string& path = kSettingsFile);

}  // namespace shared
