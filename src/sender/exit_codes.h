#pragma once

namespace sender {

// Exit codes of dyzury-wyslij, for cron and systemd; each failure also prints a one-line reason.
inline constexpr int kExitSent = 0;           // every frame went out (the last one taken by the port)
inline constexpr int kExitPortError = 1;      // the port did not take the last frame
inline constexpr int kExitUsage = 2;          // wrong options
inline constexpr int kExitNoSettings = 3;     // apteka.ini cannot be read
inline constexpr int kExitUnreadable = 4;     // the roster (or the own-duty text) cannot be read
inline constexpr int kExitDamagedRoster = 5;  // the roster's length is not a whole number of records
inline constexpr int kExitNothingToSend = 6;  // no duty in force on the day, or it has nothing to send
inline constexpr int kExitPortBusy = 7;       // another program holds the port
inline constexpr int kExitPrivileges = 8;     // started as root, could not become the data folder's owner
inline constexpr int kExitFailure = 9;        // anything else: out of memory, an unexpected error
// The duty in force was sent (or shown by --proba), but the roster's last duty's period is over: the board
// shows a pharmacy no longer on duty until new duties are added.
inline constexpr int kExitRosterEnded = 10;

}  // namespace sender
