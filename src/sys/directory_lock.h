#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sys/result.h"

namespace sys {

// Two copies of the program in one data directory would each write back what they read at their start,
// and the later one would silently undo the other's work. The first copy holds flock on this file for
// its whole run; the lock goes with the process, so a crashed copy leaves nothing to clean up. The holder
// writes its program's name into the file, so one turned away can say who holds the directory.
inline constexpr std::string_view kDirectoryLockFile = ".dyzury.lock";

// The held lock; released when destroyed.
class DirectoryLock {
  public:
    DirectoryLock() = default;
    // Takes over a descriptor on which this process holds flock.
    explicit DirectoryLock(int fd) : fd_(fd) {}
    ~DirectoryLock();
    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    bool held() const { return fd_ >= 0; }
    void release();

  private:
    int fd_ = -1;
};

enum class LockOutcome {
    Held,         // this process holds the directory now
    Busy,         // another running copy holds it
    Unavailable,  // no lock file could be made or opened (a read-only directory): nothing is held
    NotAFile,     // something other than a regular file is at the lock's name (a link, a FIFO): not used
};

struct DirectoryLockAttempt {
    LockOutcome outcome = LockOutcome::Unavailable;
    DirectoryLock lock;
    std::optional<Error> error;  // why it was not held
    // Busy: the name the holder wrote into the file (letters, digits and '-' only), empty when the file
    // names nobody so (a holder that could not write it, or anything else found there).
    std::string holder;
};

// Takes the lock without waiting. The lock file is made when missing and never removed: removing it
// would let a copy that starts meanwhile lock a new file while an older one still holds the old.
// A symbolic link at the name is never followed (run as root, the program would otherwise create a file
// wherever the link points), and only a regular file is taken as the lock. Once held, the file holds
// holder's name (where it can be written; the name of the running program when none is given).
DirectoryLockAttempt lockDirectory(const std::string& lockFile = std::string(kDirectoryLockFile),
                                   std::string_view holder = {});

// Whether another open of the lock file holds its lock now, asked without writing anything: the file is
// opened read-only, never made and never through a link, and a shared flock is tried and dropped at once.
// False where no regular file is at the name (nobody can hold the folder by it). The lock this process
// holds through another descriptor counts as held too: flock belongs to the open file, not the process.
bool directoryLockBusy(const std::string& lockFile = std::string(kDirectoryLockFile));

}  // namespace sys
