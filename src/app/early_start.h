#pragma once

#include <cstddef>
#include <memory>

#include "roster/roster_preload.h"
#include "sys/directory_lock.h"

namespace app {

// What the program does before its terminal is set up: it tries the data folder's lock first of all, and
// with the folder its own (or one without a lock, which can still be read) it starts reading a big default
// roster beside the rest of the start. Nothing of the folder is read before the lock attempt.
struct EarlyStart {
    sys::DirectoryLockAttempt lock;
    // Nothing while another copy holds the folder, or when the roster is too small to gain from it.
    std::unique_ptr<roster::RosterPreload> roster;
};

EarlyStart beginStart(std::size_t preloadFrom = roster::RosterPreload::kWorthFrom);

}  // namespace app
