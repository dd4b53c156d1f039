#pragma once

namespace grafik {

// Exit codes of dyzury-grafik; each failure also prints a one-line reason on standard error.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;          // wrong options or arguments (a date, a number, a name)
inline constexpr int kExitNoMode = 3;         // no operating mode: no apteka.ini and no --tryb
inline constexpr int kExitUnreadable = 4;     // the roster, the pharmacy list or an input file cannot be read
inline constexpr int kExitDamagedRoster = 5;  // the roster's length is not a whole number of records
inline constexpr int kExitConflicts = 6;      // duties of the same dates differ, and --zastap was not given
inline constexpr int kExitBadInput = 7;       // a CSV file with a bad row, or a rotation that cannot be made
inline constexpr int kExitLocked = 8;         // the program runs in the data directory and holds its lock
inline constexpr int kExitWriteFailed = 9;    // the roster (or an output file) could not be written
inline constexpr int kExitFailure = 10;       // anything else: out of memory, an unexpected error

}  // namespace grafik
