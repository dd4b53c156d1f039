#include "sys/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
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

namespace {

constexpr std::size_t kLongestHolderName = 32;

// access is O_RDWR or O_RDONLY, with O_CREAT where a missing lock file is made.
int openLockFile(const std::string& lockFile, int access) {
    int fd = -1;
    do {
        fd = ::open(lockFile.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The holder's name at the start of the file, up to its line end; empty unless it is a plain name.
std::string holderNameIn(int fd) {
    char buffer[kLongestHolderName + 1];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    std::string name(buffer, static_cast<std::size_t>(n));
    name = name.substr(0, name.find('\n'));
    if (name.empty() || name.size() > kLongestHolderName) return {};
    for (char ch : name)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-'))
            return {};
    return name;
}

void writeHolderName(int fd, std::string_view holder) {
    const std::string line = std::string(holder) + "\n";
    // Only a courtesy to whoever is turned away: a lock file that cannot be written still locks.
    if (::ftruncate(fd, 0) != 0) return;
    [[maybe_unused]] const auto n = ::pwrite(fd, line.data(), line.size(), 0);
}

int tryFlock(int fd, int operation) {
    int rc = 0;
    do {
        rc = ::flock(fd, operation | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

bool directoryLockBusy(const std::string& lockFile) {
    const int fd = openLockFile(lockFile, O_RDONLY);
    if (fd < 0) return false;
    struct stat st {};
    const bool busy =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && tryFlock(fd, LOCK_SH) != 0 && errno == EWOULDBLOCK;
    // Closing drops the shared lock the question may have taken.
    ::close(fd);
    return busy;
}

DirectoryLockAttempt lockDirectory(const std::string& lockFile, std::string_view holder) {
    using namespace text::literals;
    DirectoryLockAttempt attempt;
    // Read-write to record the holder's name; where that is refused (a read-only folder or lock file),
    // read-only, which is enough for flock. O_NONBLOCK keeps a FIFO at the name from blocking the open.
    bool writable = true;
    int fd = openLockFile(lockFile, O_RDWR | O_CREAT);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        writable = false;
        fd = openLockFile(lockFile, O_RDONLY | O_CREAT);
    }
    if (fd < 0) {
        const int code = errno;
        // ELOOP: a link at the name (O_NOFOLLOW); EISDIR: a directory.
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
    if (tryFlock(fd, LOCK_EX) != 0) {
        const int code = errno;
        attempt.outcome = code == EWOULDBLOCK ? LockOutcome::Busy : LockOutcome::Unavailable;
        attempt.error = errorFromErrno(code);
        if (attempt.outcome == LockOutcome::Busy) attempt.holder = holderNameIn(fd);
        ::close(fd);
        return attempt;
    }
    if (writable)
        writeHolderName(fd, holder.empty() ? std::string_view(program_invocation_short_name) : holder);
    attempt.outcome = LockOutcome::Held;
    attempt.lock = DirectoryLock(fd);
    return attempt;
}

}  // namespace sys
