#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "sys/result.h"

namespace sys {

// Keeps two senders (the program and the command-line sender) from mixing their frames on one port.
// Two locks are taken: the usual lock file of serial programs, LCK..<device name> in the lock directory,
// holding the owner's PID, and flock on the device itself, which also stops programs that use only that.

// Where lock files go; the first directory in which one can be made is used. Without any, flock alone.
const std::vector<std::string>& lockDirectories();
void setLockDirectories(std::vector<std::string> dirs);
void resetLockDirectories();  // /run/lock, then /var/lock

// "LCK.." and the last part of the device's real path: LCK..ttyS0, LCK..ttyUSB0.
std::string lockFileName(const std::string& device);
// A lock file's text: the PID right-aligned in 10 characters and a newline ("      1234\n").
std::string lockFileText(pid_t pid);
// The PID in a lock file's text, or 0 when there is none.
pid_t parseLockFileText(std::string_view text);

// The held lock; released when destroyed.
class PortLock {
  public:
    PortLock() = default;
    ~PortLock();
    PortLock(PortLock&& other) noexcept;
    PortLock& operator=(PortLock&& other) noexcept;
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

    void release();
    // The lock file made, empty when no lock directory could take one.
    const std::string& lockFile() const { return lockFile_; }
    // True when the device could be opened and flocked.
    bool deviceLocked() const { return deviceFd_ >= 0; }

  private:
    friend Result<PortLock> acquirePortLock(const std::string&, const std::vector<std::string>&);
    friend Result<PortLock> acquireNamedPortLock(const std::string&, const std::vector<std::string>&);
    std::string lockFile_;
    int deviceFd_ = -1;
};

// Takes the device for one operation. When another live process (or another lock of this one) holds it,
// the error has code EBUSY and says so: "Port COM jest zajęty przez inny program (PID 1234)"; the PID is
// left out when only flock told. A lock file whose process is gone is removed and taken over. A device that
// cannot be opened is not flocked: the sending reports that itself.
Result<PortLock> acquirePortLock(const std::string& device,
                                 const std::vector<std::string>& dirs = lockDirectories());

// Takes a port that is no device, a board on the network, by the lock file name alone
// ("LCK..127.0.0.1:4001"): the same refusal when another live process holds it. Without a lock directory
// that can take the file nothing is locked.
Result<PortLock> acquireNamedPortLock(const std::string& name,
                                      const std::vector<std::string>& dirs = lockDirectories());

// The refusal's text for a holder, PID 0 when it is not known.
std::string portBusyMessage(pid_t holder);

// While one lives, SIGTERM, SIGINT and SIGHUP run a handler that removes the lock files this process holds,
// puts back the disposition found when it was made (an earlier handler, or the default, which ends the
// process) and raises the signal again. A signal inherited as ignored stays ignored. For a program that a
// signal may end in the middle of a sending (the unattended sender); the interactive program ends only
// after its sending and releases its locks itself.
class LockFilesGoOnEndSignals {
  public:
    LockFilesGoOnEndSignals();
    ~LockFilesGoOnEndSignals();
    LockFilesGoOnEndSignals(const LockFilesGoOnEndSignals&) = delete;
    LockFilesGoOnEndSignals& operator=(const LockFilesGoOnEndSignals&) = delete;

  private:
    // Of nested objects only the first installs the handler, and its destructor puts the earlier ones back.
    bool installed_ = false;
};

}  // namespace sys
