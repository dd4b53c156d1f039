#include "app/early_start.h"

#include "roster/roster_file.h"
#include "sys/fixed_file_name.h"

namespace app {

EarlyStart beginStart() {
    EarlyStart early;
    early.lock = sys::lockDirectory();
    if (early.lock.outcome == sys::LockOutcome::Busy) return early;
    early.roster =
        std::make_unique<roster::RosterPreload>(sys::findFixedFileName(roster::kDefaultRosterFile));
    return early;
}

}  // namespace app
