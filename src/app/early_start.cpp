/*
 * Pairs the folder lock attempt with an optional roster read, ready to hand to the application
 * object.
 */
#include "app/early_start.h"

#include "roster/roster_file.h"
#include "sys/fixed_file_name.h"

namespace app {

EarlyStart beginStart(std::size_t preloadFrom) {
    EarlyStart early;
    early.lock = sys::lockDirectory();
    // Only Busy stops here; any other outcome goes on to the read.
    if (early.lock.outcome == sys::LockOutcome::Busy) return early;
    early.roster = roster::RosterPreload::startIfWorthIt(sys::findFixedFileName(roster::kDefaultRosterFile),
                                                         preloadFrom);
    return early;
}

}  // namespace app
