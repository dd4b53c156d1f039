#pragma once

namespace grafik {

// Exit codes of dyzury-grafik; each failure also prints a one-line reason on standard error.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;          // wrong options or arguments (a date, a number, a name)
inline constexpr int kExitNoMode = 3;         // no operating mode: no apteka.ini and no --tryb
inline constexpr int kExitUnreadable = 4;     // the roster, the pharmacy list, the settings or an input file
inline constexpr int kExitDamagedRoster = 5;  // the roster's length is not a whole number of records
// 6: the roster stands in the way. The commands that can meet one case never meet the other.
inline constexpr int kExitConflicts = 6;  // duties of the same dates differ, and --zastap was not given
inline constexpr int kExitNoDuty = 6;     // no duty in force on the notice's day (dyzury-wyslij's 6 too)
inline constexpr int kExitBadInput =
    7;  // a CSV file or workbook with a bad row, a workbook not read, a rotation that cannot be made
inline constexpr int kExitLocked = 8;       // another program of the package holds the data directory
inline constexpr int kExitWriteFailed = 9;  // the roster (or an output file) could not be written
// Anything else: out of memory, an unexpected error, or the format module (PDF, calendar, encodings)
// cannot be used, the same whichever command needed it. Nothing about the data.
inline constexpr int kExitFailure = 10;
inline constexpr int kExitPrivileges = 11;  // started as root, could not become the data folder's owner

}  // namespace grafik
