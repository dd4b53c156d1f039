/*
 * Checks how a line of text becomes a frame of bytes for the display board and how that frame goes
 * out through a port. EncodeFrame is tested alone against frames written out by hand.
 * SendDisplayFrame then runs on fake ports that record what they were offered and can be told to
 * refuse, and finally the real serial port class writes to a pseudo-terminal. A send reports its
 * outcome twice, as the return value and in the global LineStatus, so tests that loop over
 * failures reset LineStatus first.
 */
#include "display/display_link.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>

#include "support/fake_link.h"
#include "support/program_state_reset.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"
#include "sys/port/com_devices.h"
#include "sys/port/port_maker.h"
#include "sys/port/tty_port.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;
using Bytes = std::vector<std::uint8_t>;
using testing_support::FakeLink;
using testing_support::LinkGuard;

// Builds the expected frame without the code under test: four start bytes, the given middle and
// the end byte 0xEE. It takes ints so that the tables can mix codes and line numbers without
// casts.
Bytes frame(std::initializer_list<int> middle) {
    Bytes b = {0xFA, 0xFB, 0xFC, 0xFD};
    for (int x : middle) b.push_back(static_cast<std::uint8_t>(x));
    b.push_back(0xEE);
    return b;
}

// The middle is a group byte, a line byte and the coded text. Lines up to 9 use 0xFE and their own
// number; from 10 on it is 0xFF and the number less 50 in one byte, so 51 gives 1, while 10 gives
// -40, which wraps to 0xD8. Characters without a code are left out, so "Apteka" shrinks to its
// capital A and control bytes in a text cannot get into the frame.
TEST(EncodeFrame, LaysOutOneLine) {
    struct Case {
        const char* what;
        int line;
        std::string text;
        Bytes bytes;
    } cases[] = {
        {"APTEKA NR 5 on line 1", 1, "APTEKA NR 5",
         frame({0xFE, 0x01, 0x41, 0x50, 0x54, 0x45, 0x4B, 0x41, 0x20, 0x4E, 0x52, 0x20, 0x78})},
        {"line 9 is the last of the first group", 9, "A", frame({0xFE, 9, 0x41})},
        {"line 10 starts the second group, less 50", 10, "A", frame({0xFF, 0xD8, 0x41})},
        {"own duty line 51", 51, "", frame({0xFF, 1})},
        {"own duty line 52", 52, "", frame({0xFF, 2})},
        {"line 0", 0, "", frame({0xFE, 0})},
        {"line 255", 255, "", frame({0xFF, 205})},
        {"small letters vanish", 1, "Apteka", frame({0xFE, 1, 0x41})},
        {"Ż before Ź", 1, std::string("ŻŹ"_cp), frame({0xFE, 1, 98, 99})},
        {"all Polish capitals", 2, std::string("ĄĆĘŁŃÓŚŻŹ"_cp),
         frame({0xFE, 2, 91, 92, 93, 94, 95, 96, 97, 98, 99})},
        {"signs and digits", 3, "24H: 0-9!", frame({0xFE, 3, 117, 119, 72, 125, 32, 115, 112, 124, 100})},
        {"control bytes in the text never reach the line", 1, std::string("A\xEE\xFA\xFF\r\nB", 7),
         frame({0xFE, 1, 0x41, 0x42})},
        {"empty text", 4, "", frame({0xFE, 4})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(display::EncodeFrame(static_cast<std::uint8_t>(c.line), c.text), c.bytes) << c.what;
    // Four start bytes, the group, the line and the end byte remain when there is no text.
    EXPECT_EQ(display::EncodeFrame(1, "").size(), 7u);
}

// Text after the 255th character is ignored, so 300 letters give 7 + 255 = 262 bytes.
TEST(EncodeFrame, LooksAtNoMoreThanAShortStringHolds) {
    const std::string longText(300, 'A');
    EXPECT_EQ(display::EncodeFrame(1, longText).size(), 7u + 255u);
}

// Fake ports on paths that do not exist, so nothing can reach a real device.
class DisplayLinkTest : public testing::Test {
  protected:
    // The body runs after the members are built, so each test starts from reset program state with
    // the fake link in place.
    DisplayLinkTest() : guard(link) { testing_support::resetProgramState(); }

    // The order of these members matters: the guard and both ports use link, and the ports' paths
    // use dir, so those two must be built first and destroyed last.
    testing_support::TempDir dir;
    FakeLink link;
    LinkGuard guard;
    std::unique_ptr<sys::Port> com1 = link.makePort(dir.path() + "/com1");
    std::unique_ptr<sys::Port> com2 = link.makePort(dir.path() + "/com2");
};

// The frame goes to the second port while the first also exists, which shows that the port passed
// in decides where it is sent.
TEST_F(DisplayLinkTest, SendsTheFrameToThePortGivenAndClosesIt) {
    EXPECT_EQ(display::SendDisplayFrame(1, *com2, "APTEKA NR 5"), display::kFrameSent);
    ASSERT_EQ(link.frames.size(), 1u);
    EXPECT_EQ(link.frames[0].device, dir.path() + "/com2");
    EXPECT_TRUE(link.frames[0].configured);
    EXPECT_EQ(link.frames[0].accepted, display::EncodeFrame(1, "APTEKA NR 5"));
    EXPECT_TRUE(link.frames[0].closed);
    EXPECT_EQ(LineStatus, display::kStatusSent);
}

// The port is not kept open between frames: the second send has to open and configure it again
// before its bytes are accepted.
TEST_F(DisplayLinkTest, InitialisesThePortAnewForEveryFrame) {
    EXPECT_EQ(display::SendDisplayFrame(1, *com1, "A"), display::kFrameSent);
    EXPECT_EQ(display::SendDisplayFrame(2, *com1, "B"), display::kFrameSent);
    EXPECT_EQ(link.trace, (testing_support::Trace{"open", "close", "open", "close"}));
    ASSERT_EQ(link.frames.size(), 2u);
    EXPECT_TRUE(link.frames[1].configured);
    EXPECT_EQ(link.frames[1].accepted, display::EncodeFrame(2, "B"));
}

// Refusing the first byte must end the attempt at once, so 0xFA is the only byte ever offered.
TEST_F(DisplayLinkTest, AFirstByteThePortDoesNotTakeEndsTheFrameThere) {
    link.accepts = [](std::size_t, std::size_t) { return false; };
    EXPECT_EQ(display::SendDisplayFrame(1, *com1, "APTEKA"), display::kFrameFailed);
    ASSERT_EQ(link.frames.size(), 1u);
    EXPECT_EQ(link.frames[0].offered, Bytes{0xFA});
    EXPECT_EQ(LineStatus, display::kStatusTimeOut);
}

TEST_F(DisplayLinkTest, APortThatCannotBeOpenedOrSetFailsTheFirstByte) {
    for (bool opens : {false, true}) {
        SCOPED_TRACE(opens ? "opens, but the line cannot be set" : "does not open");
        link.frames.clear();
        // Both hooks are replaced on each pass. The lambda refers to the loop variable, which
        // lives until the send in the same pass is over.
        link.openFails = [&](std::size_t) { return !opens; };
        link.configureFails = [](std::size_t) { return true; };
        // Cleared so that the timeout left by the first pass cannot satisfy the check in the
        // second.
        LineStatus = 0;
        EXPECT_EQ(display::SendDisplayFrame(1, *com1, "APTEKA"), display::kFrameFailed);
        EXPECT_EQ(LineStatus, display::kStatusTimeOut);
        ASSERT_EQ(link.frames.size(), 1u);
        // The failure is counted against the first byte, yet the port itself is never offered any.
        EXPECT_TRUE(link.frames[0].offered.empty());
    }
}

TEST_F(DisplayLinkTest, ALaterByteThePortDoesNotTakeFailsTheFrameAndDropsTheRest) {
    // Bytes 0 to 5, the four start bytes, the group and the line, are accepted. Byte 6, the letter
    // A, is offered and refused, and neither the rest of the text nor the end byte follows. The
    // port must still be closed after such a failure.
    link.accepts = [](std::size_t, std::size_t byte) { return byte < 6; };
    EXPECT_EQ(display::SendDisplayFrame(1, *com1, "APTEKA"), display::kFrameFailed);
    EXPECT_EQ(link.frames[0].offered, (Bytes{0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0x01, 0x41}));
    EXPECT_EQ(LineStatus, display::kStatusTimeOut);
    EXPECT_TRUE(link.frames[0].closed);
}

// Being initialised belongs to the single port: a byte sent before InitDisplayPort times out, and
// preparing com1 does nothing for com2.
TEST_F(DisplayLinkTest, ByteStatusesAreKeptInLineStatus) {
    EXPECT_EQ(LineStatus, 0);
    display::SendDisplayByte(*com1, 0x41);  // not initialised yet
    EXPECT_EQ(LineStatus, display::kStatusTimeOut);
    display::InitDisplayPort(*com1);
    display::SendDisplayByte(*com1, 0x41);
    EXPECT_EQ(LineStatus, display::kStatusSent);
    display::SendDisplayByte(*com2, 0x41);  // the other port was never initialised
    EXPECT_EQ(LineStatus, display::kStatusTimeOut);
}

TEST_F(DisplayLinkTest, PortNumbersWithoutADeviceFail) {
    for (int number : {2, 7, 255}) {
        // The port is dereferenced below without a check, so makeSystemPort has to return an
        // object even for a number with no device; the failure shows only when sending.
        auto port = sys::makeSystemPort(sys::serialDevice(number));
        EXPECT_EQ(display::SendDisplayFrame(1, *port, "A"), display::kFrameFailed) << number;
        EXPECT_EQ(LineStatus, display::kStatusTimeOut);
    }
}

// The real serial code on a pseudo-terminal, the test reading the master side.
TEST_F(DisplayLinkTest, RealPortWritesTheExactFrameWithTheBoardsLineSettings) {
    testing_support::Pty pty;
    sys::TtyPort port(pty.path());

    ASSERT_EQ(display::SendDisplayFrame(1, port, "APTEKA NR 5"), display::kFrameSent);
    ASSERT_EQ(display::SendDisplayFrame(52, port, std::string("ŻŹ"_cp)), display::kFrameSent);
    EXPECT_EQ(LineStatus, display::kStatusSent);

    const Bytes want = [] {
        Bytes w = display::EncodeFrame(1, "APTEKA NR 5");
        Bytes second = frame({0xFF, 0x02, 98, 99});
        w.insert(w.end(), second.begin(), second.end());
        return w;
    }();
    EXPECT_EQ(pty.read(want.size()), want);

    // Line settings belong to the terminal and not to one descriptor, so they can be read from the
    // slave side after the sends. Expected are 600 baud both ways, 8 data bits, odd parity, one
    // stop bit and neither hardware nor software flow control.
    termios t{};
    ASSERT_EQ(tcgetattr(pty.slave(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B600);
    EXPECT_EQ(cfgetispeed(&t), B600);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(t.c_cflag & PARODD);
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
    // A pty always drops PARENB; that the port asks for it is checked on the settings themselves.
    termios asked{};
    sys::makeLineSettings(asked);
    EXPECT_TRUE(asked.c_cflag & PARENB);
}

TEST_F(DisplayLinkTest, RealPortFailsTheFirstByteOnWhatIsNoSerialDevice) {
    // The name is relative here but absolute in the list below, so the folder case needs the
    // current directory to be the one of dir.
    std::filesystem::create_directory("folder");
    dir.write("plain", "data");
    for (const std::string& path : {dir.path() + "/missing", dir.path() + "/folder", dir.path() + "/plain"}) {
        sys::TtyPort port(path);
        LineStatus = 0;
        EXPECT_EQ(display::SendDisplayFrame(1, port, "APTEKA"), display::kFrameFailed) << path;
        EXPECT_EQ(LineStatus, display::kStatusTimeOut) << path;
    }
    // The plain file must keep its contents: a port on something that is no terminal has to fail
    // before it writes.
    EXPECT_EQ(dir.read("plain"), "data");
}

}  // namespace
