#pragma once

#include <memory>

#include "roster/roster_preload.h"
#include "sys/directory_lock.h"

namespace app {

// What the program does before its terminal is set up: it tries the data folder's lock first of all, and
// with the folder its own (or one without a lock, which can still be read) it starts reading the default
// roster beside the rest of the start. Nothing of the folder is read before the lock attempt.
struct EarlyStart {
    sys::DirectoryLockAttempt lock;
    // Nothing while another copy holds the folder.
    std::unique_ptr<roster::RosterPreload> roster;
};

EarlyStart beginStart();

}  // namespace app
