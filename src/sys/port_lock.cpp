#include "sys/port_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sys/folder_path.h"
#include "text/cp852.h"

namespace sys {

namespace {

const std::vector<std::string> kDefaultLockDirs = {"/run/lock", "/var/lock"};

std::vector<std::string>& dirList() {
    static std::vector<std::string> dirs = kDefaultLockDirs;
    return dirs;
}

bool processAlive(pid_t pid) {
    // kill would take PID 0 as the caller's own process group and succeed, so a lock file with no
    // valid PID in it would never look stale.
    if (pid <= 0) return false;
    // EPERM: it exists but belongs to another user.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

enum class ReadLock { Pid, Missing, Unreadable };

// Text without a valid PID still comes back as Pid, with pid 0, which lockIn takes for a stale
// lock. A symbolic link at the path is not followed and counts as Unreadable, which lockIn takes
// for a held one.
ReadLock readLockPid(const std::string& path, pid_t& pid) {
    pid = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT ? ReadLock::Missing : ReadLock::Unreadable;
    char buf[64];
    ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    if (n < 0) return ReadLock::Unreadable;
    pid = parseLockFileText(std::string_view(buf, static_cast<std::size_t>(n)));
    return ReadLock::Pid;
}

enum class FileLock { Taken, Busy, Unusable };

// Makes the lock file in one directory. The text is written to a temporary file first and linked into
// place, so no other sender ever reads a half-written lock and takes it for a stale one.
FileLock lockIn(const std::string& dir, const std::string& name, std::string& made, pid_t& holder) {
    const std::string path = dir + "/" + name;
    std::string tmp = dir + "/.LTMP.XXXXXX";
    // mkstemp makes the file readable by its owner alone; the mode is widened below so that
    // senders of other users can read the PID.
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return FileLock::Unusable;
    const std::string text = lockFileText(::getpid());
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::fchmod(fd, 0644);
    if (::close(fd) != 0) written = false;
    if (!written) {
        ::unlink(tmp.c_str());
        return FileLock::Unusable;
    }
    FileLock outcome = FileLock::Busy;
    holder = 0;
    // A stale lock is removed and the link tried again; a few rounds settle a race with another sender.
    for (int round = 0; round < 3; ++round) {
        if (::link(tmp.c_str(), path.c_str()) == 0) {
            outcome = FileLock::Taken;
            made = path;
            break;
        }
        if (errno != EEXIST) {
            outcome = FileLock::Unusable;
            break;
        }
        pid_t pid = 0;
        ReadLock r = readLockPid(path, pid);
        // The holder let go between the link and the read, so the name may be free now. When the
        // rounds run out without a link, the outcome stays Busy with holder 0.
        if (r == ReadLock::Missing) continue;
        if (r == ReadLock::Unreadable) {
            holder = 0;
            break;
        }
        if (processAlive(pid)) {
            holder = pid;
            break;
        }
        ::unlink(path.c_str());
    }
    ::unlink(tmp.c_str());
    return outcome;
}

Error busy(pid_t holder) {
    return Error{EBUSY, portBusyMessage(holder)};
}

// The lock files held, in fixed arrays a signal handler can read without allocating. A slot is set or
// cleared only with the end signals blocked, so the handler never sees half a path.
constexpr std::size_t kHeldSlots = 4;
char gHeld[kHeldSlots][PATH_MAX];
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction gPrevious[std::size(kEndSignals)];
bool gInstalled = false;

class EndSignalsBlocked {
  public:
    EndSignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : kEndSignals) sigaddset(&set, sig);
        ::sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~EndSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
    EndSignalsBlocked(const EndSignalsBlocked&) = delete;
    EndSignalsBlocked& operator=(const EndSignalsBlocked&) = delete;

  private:
    sigset_t old_;
};

void noteHeld(const std::string& path) {
    if (path.size() >= PATH_MAX) return;
    EndSignalsBlocked blocked;
    for (auto& slot : gHeld) {
        if (slot[0] != '\0') continue;
        std::memcpy(slot, path.c_str(), path.size() + 1);
        return;
    }
}

void forgetHeld(const std::string& path) {
    EndSignalsBlocked blocked;
    for (auto& slot : gHeld)
        if (path == slot) slot[0] = '\0';
}

// The kernel blocks sig while its handler runs, so the raise() below stays pending until the handler
// returns; by then the earlier disposition is back (the default, which ends the process, or the earlier
// handler), and it takes the signal.
void onEndSignal(int sig) {
    for (auto& slot : gHeld)
        if (slot[0] != '\0') ::unlink(slot);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
        if (kEndSignals[i] != sig) continue;
        ::sigaction(sig, &gPrevious[i], nullptr);
        ::raise(sig);
    }
}

}  // namespace

const std::vector<std::string>& lockDirectories() {
    return dirList();
}
void setLockDirectories(std::vector<std::string> dirs) {
    dirList() = std::move(dirs);
}
void resetLockDirectories() {
    dirList() = kDefaultLockDirs;
}

std::string lockFileName(const std::string& device) {
    std::string path = device;
    if (char* real = ::realpath(device.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    return "LCK.." + std::string(nameOf(path));
}

std::string lockFileText(pid_t pid) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10d\n", static_cast<int>(pid));
    return buf;
}

pid_t parseLockFileText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    long long value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so value cannot overflow: 2147483647 passes, 2147483648 gives
        // 0.
        if (value > INT_MAX) return 0;
    }
    if (digits == 0) return 0;
    if (i < text.size() && text[i] == '\n') ++i;
    if (i != text.size()) return 0;
    return static_cast<pid_t>(value);
}

std::string portBusyMessage(pid_t holder) {
    using namespace text::literals;
    std::string text(std::string("Port COM jest zajęty przez inny program"_cp));
    if (holder > 0) text += " (PID " + std::to_string(holder) + ")";
    return text;
}

PortLock::~PortLock() {
    release();
}

PortLock::PortLock(PortLock&& other) noexcept
    : lockFile_(std::move(other.lockFile_)), deviceFd_(other.deviceFd_) {
    // A moved-from string may keep its text; uncleared, the source's destructor could remove the
    // lock file now owned here.
    other.lockFile_.clear();
    other.deviceFd_ = -1;
}

PortLock& PortLock::operator=(PortLock&& other) noexcept {
    if (this != &other) {
        release();
        lockFile_ = std::move(other.lockFile_);
        deviceFd_ = other.deviceFd_;
        other.lockFile_.clear();
        other.deviceFd_ = -1;
    }
    return *this;
}

void PortLock::release() {
    if (!lockFile_.empty()) {
        forgetHeld(lockFile_);
        // Removed only while it holds our PID: a lock file another sender made since is theirs.
        pid_t pid = 0;
        if (readLockPid(lockFile_, pid) == ReadLock::Pid && pid == ::getpid()) ::unlink(lockFile_.c_str());
        lockFile_.clear();
    }
    if (deviceFd_ >= 0) ::close(deviceFd_);
    deviceFd_ = -1;
}

Result<PortLock> acquireNamedPortLock(const std::string& name, const std::vector<std::string>& dirs) {
    PortLock lock;
    for (const auto& dir : dirs) {
        pid_t holder = 0;
        FileLock r = lockIn(dir, name, lock.lockFile_, holder);
        if (r == FileLock::Busy) return busy(holder);
        if (r == FileLock::Taken) {
            noteHeld(lock.lockFile_);
            break;
        }
    }
    return lock;
}

Result<PortLock> acquirePortLock(const std::string& device, const std::vector<std::string>& dirs) {
    if (device.empty()) return PortLock{};
    auto named = acquireNamedPortLock(lockFileName(device), dirs);
    if (!named) return named;
    PortLock lock = std::move(*named);
    int fd = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The descriptor stays open as long as the lock, because closing it would drop the
            // flock.
            lock.deviceFd_ = fd;
        } else {
            int code = errno;
            ::close(fd);
            // Returning here destroys lock, which also removes the lock file just made. Any other
            // flock failure leaves the port held by the lock file alone.
            if (code == EWOULDBLOCK) return busy(0);
        }
    }
    return lock;
}

LockFilesGoOnEndSignals::LockFilesGoOnEndSignals() {
    if (gInstalled) return;
    installed_ = true;
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
        struct sigaction now {};
        ::sigaction(kEndSignals[i], nullptr, &gPrevious[i]);
        // Inherited as ignored (nohup): it stays ignored, no handler is installed.
        if ((gPrevious[i].sa_flags & SA_SIGINFO) == 0 && gPrevious[i].sa_handler == SIG_IGN) continue;
        now.sa_handler = onEndSignal;
        now.sa_flags = SA_RESTART;
        sigemptyset(&now.sa_mask);
        ::sigaction(kEndSignals[i], &now, nullptr);
    }
    gInstalled = true;
}

LockFilesGoOnEndSignals::~LockFilesGoOnEndSignals() {
    if (!installed_) return;
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
        if ((gPrevious[i].sa_flags & SA_SIGINFO) == 0 && gPrevious[i].sa_handler == SIG_IGN) continue;
        ::sigaction(kEndSignals[i], &gPrevious[i], nullptr);
    }
    gInstalled = false;
}

}  // namespace sys
