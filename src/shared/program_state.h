#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/duty_record.h"

// What the windows read and write of the application and of each other: the fields of the one application
// object, the operating mode, the current duty and the line status. Everything here is zero when the program
// starts.
namespace shared {

// Operating modes: one line per pharmacy (up to four), two lines per pharmacy (up to two), none.
inline constexpr std::uint8_t kModeOneLine = 2;
inline constexpr std::uint8_t kModeTwoLines = 4;
inline constexpr std::uint8_t kModeNone = 0;

// Port setting while no settings file could be opened.
inline constexpr std::uint8_t kNoPort = 255;

struct DutyAppFields {
    std::uint8_t ComPort = 0;      // 0 = COM1, 1 = COM2
    std::uint8_t SavedMode = 0;    // mode to write to the settings file; 0 when the setup dialog did not run
    bool SettingsChanged = false;  // write the settings file at shutdown
    bool QuitConfirmed = false;    // the roster window allows the program to end
};

}  // namespace shared

// The fields of the one application object.
extern shared::DutyAppFields DutyApp;
// The operating mode in force for this run.
extern std::uint8_t OperatingMode;
// The duty being shown, stored or sent; the roster list fills it when its focus moves, the duty editor when
// it stores or sends.
extern shared::DutyRecord CurrentDuty;
// True while the entry last focused in a roster file dialog's list is a plain file.
extern bool FileEntryUsable;
// The status of the last byte written to the board's port: display::kStatusSent or display::kStatusTimeOut.
extern std::uint8_t LineStatus;

namespace shared {

// The program started in a folder without a settings file, so the setup dialog ran: a missing pharmacy
// list and roster are what a new folder holds, not failures to report.
extern bool NewDataFolder;

// What the user must hear before the program ends: edits kept in a side file because the file they belong
// in exists but could not be read. Shown in one box at a normal end; printed on standard error once the
// terminal is restored when the program was made to end.
void reportEndNotice(std::string message);
const std::vector<std::string>& endNotices();
void clearEndNotices();

// Failures met while the program shuts down (a settings or list file that could not be written).
// They are printed on standard error once the terminal is restored, and the exit code is non-zero.
void reportShutdownError(std::string message);
const std::vector<std::string>& shutdownErrors();
void clearShutdownErrors();

}  // namespace shared
