#include "sys/port/tty_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"
#include "sys/port/com_devices.h"
#include "text/cp852.h"

namespace {

using namespace std::chrono_literals;

using testing_support::Pty;

termios allBits() {
    termios t;
    std::memset(&t, 0xFF, sizeof t);
    return t;
}

TEST(MakeLineSettings, GivesTheBoardsLineWhateverTheStartingState) {
    Pty pty;
    termios cooked{};
    ASSERT_EQ(tcgetattr(pty.slave(), &cooked), 0);
    struct Case {
        const char* what;
        termios start;
    } cases[] = {{"all clear", termios{}}, {"all set", allBits()}, {"a fresh terminal", cooked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        termios t = c.start;
        sys::makeLineSettings(t);
        EXPECT_EQ(cfgetospeed(&t), B600);
        EXPECT_EQ(cfgetispeed(&t), B600);
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_TRUE(t.c_cflag & PARENB);
        EXPECT_TRUE(t.c_cflag & PARODD);
        EXPECT_FALSE(t.c_cflag & CSTOPB);
        EXPECT_TRUE(t.c_cflag & CLOCAL);
        EXPECT_TRUE(t.c_cflag & CREAD);
        EXPECT_FALSE(t.c_cflag & CRTSCTS);
        EXPECT_FALSE(t.c_cflag & HUPCL);
        EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | ISTRIP));
        EXPECT_FALSE(t.c_oflag & OPOST);
        EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    }
}

TEST(TtyPort, WritesExactBytesToAPseudoTerminalWithTheLineSettings) {
    Pty pty;
    sys::TtyPort port(pty.path());
    EXPECT_EQ(port.name(), pty.path());
    ASSERT_TRUE(port.open().ok());
    ASSERT_TRUE(port.configure().ok());
    // Bytes a cooked terminal would change: CR, LF, the interrupt character, Ctrl-Z, the high bit.
    const std::vector<std::uint8_t> sent = {0xFA, 0x0D, 0x0A, 0x03, 0x1A, 0x7F, 0x00, 0xEE};
    for (std::uint8_t b : sent) ASSERT_TRUE(port.writeByte(b, 1s).ok());
    termios t{};
    ASSERT_EQ(tcgetattr(pty.slave(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B600);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(t.c_cflag & PARODD);  // a pty keeps PARODD but always drops PARENB
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_lflag & ICANON);
    EXPECT_TRUE(port.close().ok());
    EXPECT_EQ(pty.read(sent.size()), sent);
}

TEST(TtyPort, TellsWhyADeviceCannotBeOpened) {
    testing_support::TempDir dir;
    std::filesystem::create_directory("dir");
    dir.write("plain", "x");
    dir.write("locked", "x");
    ::chmod("locked", 0);
    struct Case {
        const char* what;
        std::string path;
        int code;
        bool needsNonRoot;
        std::string reason;  // empty: the system's error as the program words it
    } cases[] = {
        {"missing", dir.path() + "/none", ENOENT, false,
         "nie ma takiego urządzenia: " + dir.path() + "/none"},
        {"directory", dir.path() + "/dir", EISDIR, false, ""},
        {"regular file", dir.path() + "/plain", ENOTTY, false, ""},
        {"no permission", dir.path() + "/locked", EACCES, true, ""},
        {"no device named", "", ENOENT, false, "nie ma takiego urządzenia: "},
    };
    std::vector<std::string> reasons;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNonRoot && ::geteuid() == 0) continue;  // root opens anything
        sys::TtyPort port(c.path);
        sys::Status s = port.open();
        if (s) s = port.configure();
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().code, c.code);
        EXPECT_EQ(s.error().reason,
                  c.reason.empty() ? sys::describeErrno(c.code) : text::utf8ToCp852(c.reason));
        EXPECT_TRUE(port.close().ok());
        EXPECT_FALSE(port.writeByte(0xFA, 0ms).ok());
    }
    EXPECT_NE(sys::describeErrno(ENOENT), sys::describeErrno(ENOTTY));
    EXPECT_NE(sys::describeErrno(EISDIR), sys::describeErrno(ENOTTY));
}

TEST(TtyPort, ByteTimesOutWhenNobodyReadsAndGoesOnceTheLineDrains) {
    Pty pty;
    sys::TtyPort port(pty.path());
    ASSERT_TRUE(port.open().ok());
    ASSERT_TRUE(port.configure().ok());
    // Nobody reads the master: the pty takes some kilobytes, then no more.
    std::size_t taken = 0;
    while (taken < 1'000'000 && port.writeByte('x', 0ms).ok()) ++taken;
    ASSERT_LT(taken, 1'000'000u);
    EXPECT_GT(taken, 0u);
    const sys::Status stuck = port.writeByte('y', 20ms);
    ASSERT_FALSE(stuck.ok());
    EXPECT_EQ(stuck.error().code, ETIMEDOUT);
    EXPECT_FALSE(pty.read(1).empty());
    EXPECT_TRUE(port.writeByte('z', 1s).ok());
}

TEST(TtyPort, OpensTheSameDeviceAgainAndAgain) {
    // A pty cannot keep PARENB, so every opening after the first asks for a change it cannot make.
    Pty pty;
    std::vector<std::uint8_t> sent;
    for (std::uint8_t round = 0; round < 3; ++round) {
        sys::TtyPort port(pty.path());
        ASSERT_TRUE(port.open().ok()) << int(round);
        ASSERT_TRUE(port.configure().ok()) << int(round);
        ASSERT_TRUE(port.writeByte(round, 1s).ok());
        sent.push_back(round);
    }
    EXPECT_EQ(pty.read(sent.size()), sent);
}

TEST(TtyPort, ReopeningClosesTheOldDescriptorAndCloseIsIdempotent) {
    Pty pty;
    sys::TtyPort port(pty.path());
    ASSERT_TRUE(port.open().ok());
    ASSERT_TRUE(port.open().ok());
    ASSERT_TRUE(port.configure().ok());
    ASSERT_TRUE(port.writeByte(0x41, 1s).ok());
    EXPECT_TRUE(port.close().ok());
    EXPECT_TRUE(port.close().ok());
    EXPECT_FALSE(port.writeByte(0x42, 0ms).ok());
    EXPECT_FALSE(port.configure().ok());
    EXPECT_EQ(pty.read(1), std::vector<std::uint8_t>{0x41});
}

TEST(SerialDevices, MapPortNumbersToDevicesUntilReplaced) {
    // The program's defaults are the PC's first two ports; test programs replace them with a path
    // that cannot exist, so no test ever reaches this machine's console.
    EXPECT_STREQ(sys::kDefaultCom1Device, "/dev/ttyS0");
    EXPECT_STREQ(sys::kDefaultCom2Device, "/dev/ttyS1");
    const std::string com1 = sys::serialDevice(0);
    const std::string com2 = sys::serialDevice(1);
    EXPECT_EQ(com1.rfind("/nonexistent/", 0), 0u);
    EXPECT_EQ(sys::serialDevice(2), "");
    EXPECT_EQ(sys::serialDevice(255), "");
    EXPECT_EQ(sys::serialDevice(-1), "");
    sys::setSerialDevice(1, "/dev/pts/9");
    sys::setSerialDevice(5, "/dev/null");  // no such port: ignored
    EXPECT_EQ(sys::serialDevice(0), com1);
    EXPECT_EQ(sys::serialDevice(1), "/dev/pts/9");
    EXPECT_EQ(sys::serialDevice(5), "");
    sys::resetSerialDevices();
    EXPECT_EQ(sys::serialDevice(1), com2);
}

}  // namespace
