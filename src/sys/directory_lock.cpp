#include "sys/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "text/cp852.h"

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
    using namespace text::literals;
    DirectoryLockAttempt attempt;
    // Read-only is enough for flock, and it opens a lock file already there even where nothing can be
    // created or written.
    // Non-blocking, so a FIFO at the name cannot hold the start-up.
    int fd = -1;
    do {
        fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK,
                    0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int code = errno;
        // ELOOP is a link at the name; EISDIR a directory.
        if (code == ELOOP || code == EISDIR) attempt.outcome = LockOutcome::NotAFile;
        attempt.error = errorFromErrno(code);
        return attempt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        attempt.outcome = LockOutcome::NotAFile;
        attempt.error = Error{EINVAL, std::string("to nie jest zwykły plik"_cp)};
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
