/*
 * Defines the roster's shared current duty and file-name flag, and resets both.
 */
#include "roster/roster_globals.h"

roster::DutyRecord CurrentDuty;
bool FileEntryUsable = false;

namespace roster {

void resetGlobals() {
    CurrentDuty = {};
    FileEntryUsable = false;
}

}  // namespace roster
