/*
 * Checks the lock that keeps two programs from using one serial port at once. A lock has two
 * halves, a file holding the owner's PID in a lock directory and a flock on the device, and either
 * can be missing while the other still guards the port. The tests go from the file's text and name
 * to taking, refusing and releasing a lock, including stale files and unusable directories.
 * Another process is played by a forked child, another program by a plain flock.
 */
#include "sys/port_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;
using testing_support::TempDir;

TEST(LockFileText, IsTheRightAlignedPidAndANewline) {
    // The PID is padded with spaces to ten characters: 1234 gets six, and 2147483647 fills the
    // width, so the text is always eleven bytes with the newline.
    EXPECT_EQ(sys::lockFileText(1234), "      1234\n");
    EXPECT_EQ(sys::lockFileText(7), "         7\n");
    EXPECT_EQ(sys::lockFileText(2147483647), "2147483647\n");
}

TEST(LockFileText, ParsesWhatSerialProgramsWrite) {
    struct Case {
        std::string text;
        // 0 stands for a text that gives no usable PID, which covers a written 0, a negative
        // number and one too large for pid_t.
        pid_t pid;
    } cases[] = {
        {"      1234\n", 1234},
        {"1234\n", 1234},
        {"1234", 1234},
        {"         0\n", 0},
        {"", 0},
        {"\n", 0},
        {"abc\n", 0},
        {"12 34\n", 0},
        {"1234\n\n", 0},
        {"-5\n", 0},
        {"99999999999\n", 0},
        {std::string("\x01\x02\x00\x00", 4), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::parseLockFileText(c.text), c.pid) << testing::PrintToString(c.text);
}

TEST(LockFileName, UsesTheLastPartOfTheRealPath) {
    TempDir dir;
    dir.write("ttyUSB0", "");
    // The link and the device must lead to one lock file name, or two programs using different
    // names for the port would not see each other's lock.
    std::filesystem::create_symlink(dir.path() + "/ttyUSB0", "by-id-adapter");
    EXPECT_EQ(sys::lockFileName(dir.path() + "/by-id-adapter"), "LCK..ttyUSB0");
    EXPECT_EQ(sys::lockFileName(dir.path() + "/ttyUSB0"), "LCK..ttyUSB0");
    // A path that can't be resolved still gives a name, from its own last part.
    EXPECT_EQ(sys::lockFileName("/nonexistent/dev/ttyS1"), "LCK..ttyS1");
}

// A temporary directory with a stand-in device (flock works on any file) and a lock directory.
class PortLockTest : public testing::Test {
  protected:
    PortLockTest() {
        dir.write("ttyX", "");
        std::filesystem::create_directory("lock");
    }
    std::string device() const { return dir.path() + "/ttyX"; }
    std::string lockDir() const { return dir.path() + "/lock"; }
    std::string lockPath() const { return lockDir() + "/LCK..ttyX"; }
    std::vector<std::string> dirs() const { return {lockDir()}; }

    TempDir dir;
};

// The expected text is built in the code page of the program's messages, because the reasons are
// compared byte for byte.
std::string busyText(pid_t pid) {
    return std::string("Port COM jest zajęty przez inny program (PID "_cp) + std::to_string(pid) + ")";
}

TEST_F(PortLockTest, HoldsALockFileWithThePidUntilReleased) {
    auto lock = sys::acquirePortLock(device(), dirs());
    ASSERT_TRUE(lock.ok());
    EXPECT_EQ(lock->lockFile(), lockPath());
    EXPECT_TRUE(lock->deviceLocked());
    EXPECT_EQ(dir.read("lock/LCK..ttyX"), sys::lockFileText(::getpid()));
    // Other users' programs must be able to read the PID, so the file has to be readable by
    // everyone.
    EXPECT_EQ(std::filesystem::status(lockPath()).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::others_read);
    lock->release();
    EXPECT_FALSE(std::filesystem::exists(lockPath()));
    // Nothing else is left behind in the lock directory.
    EXPECT_TRUE(std::filesystem::is_empty(lockDir()));
}

TEST_F(PortLockTest, ASecondLockIsRefusedUntilTheFirstIsGone) {
    auto first = sys::acquirePortLock(device(), dirs());
    ASSERT_TRUE(first.ok());
    // The same process is refused too, and the PID it is told is its own.
    auto second = sys::acquirePortLock(device(), dirs());
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().code, EBUSY);
    EXPECT_EQ(second.error().reason, busyText(::getpid()));
    EXPECT_EQ(dir.read("lock/LCK..ttyX"), sys::lockFileText(::getpid()));  // the refusal leaves it alone
    { sys::PortLock gone = std::move(*first); }
    // The first lock was moved into a temporary that has been destroyed, so the port is free
    // again.
    EXPECT_TRUE(sys::acquirePortLock(device(), dirs()).ok());
}

TEST_F(PortLockTest, ALockHeldByAnotherProcessIsRefusedWithItsPid) {
    // The two pipes fix the order: the child reports on ready once it has tried to lock, then
    // holds the lock until the parent writes to go.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto held = sys::acquirePortLock(device(), dirs());
        char c = held.ok() ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(go[0], &c, 1);
        // _exit runs no destructors, so an empty lock is assigned to let go of the held one and
        // remove its file.
        held = sys::PortLock{};
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has answered, so the parent's own attempt can't come first.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    auto refused = sys::acquirePortLock(device(), dirs());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, EBUSY);
    EXPECT_EQ(refused.error().reason, busyText(child));

    ASSERT_EQ(::write(go[1], "x", 1), 1);
    int status = 0;
    // Waiting for the child's end ensures that its release is over before the file is looked for.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    EXPECT_FALSE(std::filesystem::exists(lockPath()));
    EXPECT_TRUE(sys::acquirePortLock(device(), dirs()).ok());
}

// The PID of a process that has ended and been reaped.
pid_t deadPid() {
    // Reaping matters: an ended child that nobody has waited for still occupies its PID and would
    // look alive.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(PortLockTest, AStaleOrUnreadableLockFileIsTakenOver) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"process gone", sys::lockFileText(deadPid())},
        {"no pid", "garbage\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("lock/LCK..ttyX", c.text);
        // The lock goes out of scope at the end of each round, so the next row starts with a free
        // port.
        auto lock = sys::acquirePortLock(device(), dirs());
        ASSERT_TRUE(lock.ok());
        EXPECT_EQ(dir.read("lock/LCK..ttyX"), sys::lockFileText(::getpid()));
    }
}

TEST_F(PortLockTest, ReleaseLeavesALockFileThatIsNoLongerOurs) {
    auto lock = sys::acquirePortLock(device(), dirs());
    ASSERT_TRUE(lock.ok());
    const std::string foreign = sys::lockFileText(1);
    // Overwrites the file while the lock is held, as if another program had taken it over;
    // release() must then leave it in place.
    dir.write("lock/LCK..ttyX", foreign);
    lock->release();
    EXPECT_EQ(dir.read("lock/LCK..ttyX"), foreign);
}

TEST_F(PortLockTest, FallsBackToTheNextDirectoryThenToFlockAlone) {
    // A regular file in place of a directory is a second kind of unusable entry, beside the
    // missing one; both must be passed over.
    dir.write("not-a-dir", "");
    std::filesystem::create_directory("lock2");
    {
        auto lock = sys::acquirePortLock(
            device(), {dir.path() + "/missing", dir.path() + "/not-a-dir", dir.path() + "/lock2"});
        ASSERT_TRUE(lock.ok());
        EXPECT_EQ(lock->lockFile(), dir.path() + "/lock2/LCK..ttyX");
    }
    // The lock taken in the block above has ended with it. With no usable directory, the attempt
    // succeeds on the flock alone and lockFile() is empty.
    auto flockOnly = sys::acquirePortLock(device(), {dir.path() + "/missing"});
    ASSERT_TRUE(flockOnly.ok());
    EXPECT_EQ(flockOnly->lockFile(), "");
    EXPECT_TRUE(flockOnly->deviceLocked());
    // Without a lock file, flock on the device still keeps a second sender out; it cannot tell the PID.
    auto second = sys::acquirePortLock(device(), {});
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().code, EBUSY);
    EXPECT_EQ(second.error().reason, std::string("Port COM jest zajęty przez inny program"_cp));
}

TEST_F(PortLockTest, AFlockOfAnotherProgramRefusesAndTheLockFileIsNotLeft) {
    // A flock belongs to the opening of a file, not to the process, so this separate descriptor
    // conflicts with the one that acquirePortLock opens, and no child is needed.
    int fd = ::open(device().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    auto refused = sys::acquirePortLock(device(), dirs());
    EXPECT_FALSE(refused.ok());
    // A refusal by the flock must not leave a lock file behind, or the port would look taken by
    // this process.
    EXPECT_FALSE(std::filesystem::exists(lockPath()));
    ::close(fd);
    EXPECT_TRUE(sys::acquirePortLock(device(), dirs()).ok());
}

TEST_F(PortLockTest, ADeviceThatCannotBeOpenedIsLockedByTheFileOnly) {
    const std::string missing = dir.path() + "/ttyGone";
    auto lock = sys::acquirePortLock(missing, dirs());
    ASSERT_TRUE(lock.ok());
    EXPECT_FALSE(lock->deviceLocked());
    EXPECT_EQ(lock->lockFile(), lockDir() + "/LCK..ttyGone");
    // With no device to flock, the lock file alone refuses the second attempt.
    EXPECT_FALSE(sys::acquirePortLock(missing, dirs()).ok());
}

TEST(PortLock, NoDeviceMeansNothingToLock) {
    auto lock = sys::acquirePortLock("", {"/nonexistent-lock-dir"});
    ASSERT_TRUE(lock.ok());
    EXPECT_EQ(lock->lockFile(), "");
    EXPECT_FALSE(lock->deviceLocked());
}

TEST(LockDirectories, DefaultToRunLockThenVarLock) {
    // The list of directories is shared by the whole program, so the test resets it before reading
    // the default and again at the end.
    sys::resetLockDirectories();
    EXPECT_EQ(sys::lockDirectories(), (std::vector<std::string>{"/run/lock", "/var/lock"}));
    sys::setLockDirectories({"/tmp/x"});
    EXPECT_EQ(sys::lockDirectories(), std::vector<std::string>{"/tmp/x"});
    sys::resetLockDirectories();
}

}  // namespace
