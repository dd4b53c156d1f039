#include "sys/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace sys {

DirectoryLock::~DirectoryLock() {
    release();
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void DirectoryLock::release() {
    // Closing the descriptor drops the flock.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

DirectoryLockAttempt lockDirectory(const std::string& lockFile) {
    DirectoryLockAttempt attempt;
    // Read-only is enough for flock, and it opens a lock file already there even where nothing can be
    // created or written.
    int fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        attempt.error = errorFromErrno(errno);
        return attempt;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int code = errno;
        ::close(fd);
        attempt.outcome = code == EWOULDBLOCK ? LockOutcome::Busy : LockOutcome::Unavailable;
        attempt.error = errorFromErrno(code);
        return attempt;
    }
    attempt.outcome = LockOutcome::Held;
    attempt.lock = DirectoryLock(fd);
    return attempt;
}

}  // namespace sys
