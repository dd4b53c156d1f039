#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/duty_day.h"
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
    // The "Zmiana dyżuru=" line: the change hour, kDefaultChangeHour when the line is missing or holds no
    // hour; and its value as the file has it, when there is such a line (a value that is no hour reads as
    // the default and stays in the file as it is until the user sets the hour).
    ChangeHour changeHour;
    std::optional<std::string> changeHourValue;
    // The "Godziny dyżuru=" line's free text (code page 852), empty when the line is missing.
    std::string dutyHours;
    // Set when the file exists but cannot be read (no access, a directory, a read error): then it must not
    // be replaced, or its device lines would be lost. Unset for a missing file.
    std::optional<sys::Error> readError;
};

// Reads the settings: a line starting with "Port" selects COM1 or COM2 by its last character "1" or "2",
// one starting with "Tryb" the mode by "2" or "4"; the last such line wins. Lines "COM1=<path>" and
// "COM2=<path>" name the devices. A file that opens but names no port gives COM1. "Zmiana dyżuru=<G:MM>"
// and "Godziny dyżuru=<text>" (case-sensitive, the last one wins) give the duty's hours.
SettingsRead ReadSettings(const std::string& path = kSettingsFile);

// Replaces the file with "Port COM=<1|2>" and "Tryb=<2|4>" lines, keeping the device lines and the duty
// hours' lines of the old file as they stand. port must be 0 or 1 and mode 2 or 4.
sys::Status WriteSettings(std::uint8_t port, std::uint8_t mode, const std::string& path = kSettingsFile);

// The longest duty hours' text the file keeps: its line stays within the 255 characters a line is read to.
inline constexpr std::size_t kDutyHoursLength = 70;

// Sets the duty's hours in the file: "Zmiana dyżuru=" with the change hour and "Godziny dyżuru=" with the
// text (code page 852; no line for an empty one), in place of the old lines of those keys. Every other line
// stays as it is, in its place; a missing file is made with the two lines. A file that exists but cannot
// be read is not replaced.
sys::Status WriteDutyHours(ChangeHour change, std::string_view dutyHours,
                           const std::string& path = kSettingsFile);

}  // namespace shared
