/*
 * Records what a path stands for and later tells whether it still does. take looks with stat,
 * opens only what looked like a regular file, and keeps the fstat data of the open descriptor;
 * stillSame compares those with a fresh stat of the name. The open descriptor keeps the inode
 * number from being given to a new file, so release, which closes it, also drops the state to
 * Other.
 */
#include "sys/file_snapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace sys {

namespace {

// The change time catches a rewrite of equal length whose modification time was set back
// afterwards.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

FileSnapshot FileSnapshot::take(const std::string& path) {
    FileSnapshot snapshot;
    struct stat first {};
    if (::stat(path.c_str(), &first) != 0) {
        // Any other failure, such as EACCES, leaves the default Other: the name may well exist.
        if (errno == ENOENT) snapshot.state_ = State::Missing;
        return snapshot;
    }
    if (!S_ISREG(first.st_mode)) return snapshot;
    int fd = -1;
    do {
        // O_NONBLOCK keeps the open from waiting for a writer if a FIFO took the name after the
        // stat.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return snapshot;
    snapshot.fd_ = fd;
    // The name may have been swapped since the first look: what was opened is what counts.
    if (::fstat(fd, &snapshot.stat_) != 0 || !S_ISREG(snapshot.stat_.st_mode)) {
        snapshot.release();
        return snapshot;
    }
    snapshot.state_ = State::Regular;
    return snapshot;
}

FileSnapshot::~FileSnapshot() {
    release();
}

FileSnapshot::FileSnapshot(FileSnapshot&& other) noexcept
    : state_(std::exchange(other.state_, State::Other)),
      fd_(std::exchange(other.fd_, -1)),
      stat_(other.stat_) {}

FileSnapshot& FileSnapshot::operator=(FileSnapshot&& other) noexcept {
    if (this != &other) {
        release();
        state_ = std::exchange(other.state_, State::Other);
        fd_ = std::exchange(other.fd_, -1);
        stat_ = other.stat_;
    }
    return *this;
}

void FileSnapshot::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    state_ = State::Other;
}

bool FileSnapshot::stillSame(const std::string& path) const {
    struct stat now {};
    const bool found = ::stat(path.c_str(), &now) == 0;
    switch (state_) {
        case State::Missing:
            // errno is read only when stat has just failed, with no call between that could change
            // it.
            return !found && errno == ENOENT;
        case State::Regular:
            return found && S_ISREG(now.st_mode) && sameFile(now, stat_);
        case State::Other:
            break;
    }
    return false;
}

}  // namespace sys
