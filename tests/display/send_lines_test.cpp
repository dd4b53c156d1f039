#include "display/send_lines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "display/display_link.h"
#include "support/fake_link.h"
#include "support/program_state_reset.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"
#include "sys/port/com_devices.h"
#include "sys/port/tty_port.h"
#include "text/cp852.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using testing_support::FakeLink;
using testing_support::LinkGuard;
using testing_support::TestClock;
using testing_support::Trace;

class TraceHooks : public display::SendHooks {
  public:
    explicit TraceHooks(Trace& trace) : trace_(trace) {}
    void onStart() override { trace_.push_back("start"); }
    void onEnd() override { trace_.push_back("end"); }

  private:
    // Refers to the trace of the link and does not own it, so the link has to outlive the hooks.
    Trace& trace_;
};

// A fake port and a clock that never waits; both ports point into a temporary directory.
class SendLinesTest : public testing::Test {
  protected:
    // The hooks and the guard are built from link, which works because link is declared before
    // them and members are initialised in order of declaration.
    SendLinesTest() : hooks(link.trace), guard(link) {
        testing_support::resetProgramState();
        sys::setSerialDevice(0, dir.path() + "/com1");
        sys::setSerialDevice(1, dir.path() + "/com2");
        clock.onSleep = [this] { link.trace.push_back("sleep"); };
        // The link moves this same clock on by byteTime for each byte, which lets a slow port use
        // up part of a pause.
        link.clock = &clock;
    }
    // The device names are program-wide and would otherwise keep pointing into a directory that is
    // gone.
    ~SendLinesTest() override { sys::resetSerialDevices(); }

    display::SendResult send(const display::SendLinesText& lines, std::uint8_t base = display::kDutyBase,
                             std::uint8_t port = 0) {
        // Taken anew for every call, so deadlines can be measured from the beginning of the latest
        // sending.
        start = clock.now();
        const auto made = link.makePort(sys::serialDevice(port));
        return display::SendLines(lines, base, *made, clock, hooks);
    }
    // Group and line byte of each frame that went out.
    std::vector<std::pair<int, int>> addresses() const {
        // Bytes 4 and 5 exist only from a length of 6. A frame refused by the port falls short of
        // that and is left out, which the port error test uses to count the refused ones.
        std::vector<std::pair<int, int>> out;
        for (const auto& f : link.frames)
            if (f.offered.size() >= 6) out.emplace_back(f.offered[4], f.offered[5]);
        return out;
    }

    testing_support::TempDir dir;
    FakeLink link;
    TestClock clock;
    TraceHooks hooks;
    LinkGuard guard;
    TestClock::TimePoint start;
};

TEST_F(SendLinesTest, NumbersFramesOverTheNonEmptyLines) {
    using Addresses = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        display::SendLinesText lines;
        std::uint8_t base;
        Addresses addresses;
    } cases[] = {
        {"four lines",
         {"A", "B", "C", "D"},
         display::kDutyBase,
         {{0xFE, 1}, {0xFE, 2}, {0xFE, 3}, {0xFE, 4}}},
        {"lines 2 and 4", {"", "B", "", "D"}, display::kDutyBase, {{0xFE, 1}, {0xFE, 2}}},
        {"lines 1 and 3", {"A", "", "C", ""}, display::kDutyBase, {{0xFE, 1}, {0xFE, 2}}},
        {"own duty, lines 2 and 4", {"", "B", "", "D"}, display::kOwnDutyBase, {{0xFF, 1}, {0xFF, 2}}},
        {"own duty, three lines",
         {"A", "B", "C", ""},
         display::kOwnDutyBase,
         {{0xFF, 1}, {0xFF, 2}, {0xFF, 3}}},
        {"a line of blanks is not empty", {"", " ", "", ""}, display::kDutyBase, {{0xFE, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        link.frames.clear();
        auto r = send(c.lines, c.base);
        EXPECT_EQ(addresses(), c.addresses);
        EXPECT_EQ(r.framesSent, static_cast<int>(c.addresses.size()));
        EXPECT_EQ(r.lastResult, display::kFrameSent);
        EXPECT_FALSE(r.portError());
        EXPECT_FALSE(r.portBusy());
    }
}

TEST_F(SendLinesTest, SendsTheLinesAsTheyAreOnThePortOfTheCaller) {
    using namespace text::literals;
    const std::string polish(std::string("APTEKA ŻAK"_cp));
    auto r = send({"", "apteka nr 1", "", polish}, display::kDutyBase, 1);
    EXPECT_EQ(r.framesSent, 2);
    ASSERT_EQ(link.frames.size(), 2u);
    // Ports count from 0, so port 1 is com2, and the lock must be requested for the same device
    // that gets the frames.
    EXPECT_EQ(link.frames[0].device, dir.path() + "/com2");
    EXPECT_EQ(link.frames[0].accepted, display::EncodeFrame(1, "apteka nr 1"));  // no capitals made here
    EXPECT_EQ(link.frames[1].accepted, display::EncodeFrame(2, polish));
    EXPECT_EQ(link.lockRequests, std::vector<std::string>{dir.path() + "/com2"});
}

TEST_F(SendLinesTest, PausesAfterEveryFrameWithTheBoxShownFirst) {
    auto r = send({"A", "", "C", "D"});
    EXPECT_EQ(r.framesSent, 3);
    // The lock is taken once, before the start hook, while the port is opened and closed again for
    // each frame. The last frame has its pause too, and the end hook runs only after it.
    EXPECT_EQ(link.trace, (Trace{"lock", "start", "open", "close", "sleep", "open", "close", "sleep", "open",
                                 "close", "sleep", "end"}));
    ASSERT_EQ(clock.deadlines.size(), 3u);
    // More than 2.5 s after the start, then after the end of each wait.
    EXPECT_GT(clock.deadlines[0] - start, display::kFramePause);
    EXPECT_GT(clock.deadlines[1] - clock.deadlines[0], display::kFramePause);
    EXPECT_GT(clock.deadlines[2] - clock.deadlines[1], display::kFramePause);
    // The total may reach 7.8 s, so the three pauses together exceed 3 times 2.5 s by no more than
    // 0.3 s.
    EXPECT_LE(clock.deadlines[2] - start, 3 * 2600ms);
}

TEST_F(SendLinesTest, TheTimeAFrameTakesCountsTowardsItsPause) {
    link.byteTime = 100ms;  // an 8-byte frame takes 0.8 s
    auto r = send({"", "", "X", ""});
    EXPECT_EQ(r.framesSent, 1);
    ASSERT_EQ(clock.deadlines.size(), 1u);
    // The pause runs from the start of the frame and not from its end: 0.8 s of sending leave 1.7
    // s and one tick to wait.
    EXPECT_EQ(clock.deadlines[0] - start, display::kFramePause + display::kPauseTick);
    EXPECT_EQ(clock.now() - start, display::kFramePause + display::kPauseTick);

    // A frame longer than the pause is followed at once by the next, whose pause counts from the end of
    // the long one.
    link.byteTime = 1s;  // 8 bytes: 8 s
    // The first frame ends at before + 8 s, past its own deadline, so there is no wait. The second
    // starts right then, ends at before + 16 s and is past its deadline as well.
    const auto before = clock.now();
    r = send({"X", "Y", "", ""});
    // One deadline is left from the first sending and two are new, hence the indexes 1 and 2
    // below.
    ASSERT_EQ(clock.deadlines.size(), 3u);
    EXPECT_EQ(clock.deadlines[1], before + display::kFramePause + display::kPauseTick);
    EXPECT_EQ(clock.deadlines[2], before + 8s + display::kFramePause + display::kPauseTick);
    EXPECT_EQ(clock.now(), before + 16s);
}

TEST_F(SendLinesTest, FourEmptyLinesSendNothingAndTouchNoPort) {
    auto r = send({"", "", "", ""});
    EXPECT_EQ(r.framesSent, 0);
    EXPECT_EQ(r.lastResult, std::nullopt);
    EXPECT_FALSE(r.portError());
    EXPECT_FALSE(r.portBusy());
    EXPECT_EQ(link.trace, (Trace{"start", "end"}));
    EXPECT_TRUE(clock.deadlines.empty());
}

TEST_F(SendLinesTest, OnlyTheLastFrameDecidesThePortError) {
    struct Case {
        const char* what;
        std::vector<bool> fails;  // by frame
        bool error;
    } cases[] = {
        {"all taken", {false, false, false}, false},
        {"first fails, last taken", {true, false, false}, false},
        {"middle fails", {false, true, false}, false},
        {"last fails", {false, false, true}, true},
        {"all fail", {true, true, true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the frames also starts the frame index again at 0, which the callback below
        // needs to stay within the three entries of fails.
        link.frames.clear();
        // Holds a reference to the current case, so every pass installs its own callback before
        // sending.
        link.accepts = [&](std::size_t frame, std::size_t) { return !c.fails[frame]; };
        auto r = send({"A", "B", "", "D"});
        // Attempts are counted, not successes: the number is 3 even when all the frames are
        // refused.
        EXPECT_EQ(r.framesSent, 3);
        EXPECT_EQ(r.lastResult, c.fails.back() ? display::kFrameFailed : display::kFrameSent);
        EXPECT_EQ(r.portError(), c.error);
        // Only accepted frames have an address: {true, false, false} leaves 3 - 1 = 2.
        EXPECT_EQ(addresses().size(),
                  static_cast<std::size_t>(3 - std::count(c.fails.begin(), c.fails.end(), true)));
    }
}

TEST_F(SendLinesTest, APortErrorOnEveryFrameStillMakesFourAttemptsEachWithItsPause) {
    link.openFails = [](std::size_t) { return true; };
    auto r = send({"A", "B", "C", "D"});
    EXPECT_EQ(r.framesSent, 4);
    EXPECT_TRUE(r.portError());
    // The link records an entry for each failed opening as well, so this counts the attempts.
    EXPECT_EQ(link.frames.size(), 4u);
    ASSERT_EQ(clock.deadlines.size(), 4u);
    // A failed opening does not shorten the pause; the next attempt waits as long as after a good
    // frame.
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_GT(clock.deadlines[i] - clock.deadlines[i - 1], display::kFramePause);
    EXPECT_EQ(link.trace.back(), "end");
}

TEST_F(SendLinesTest, ABusyPortSendsNothingAndSaysWhy) {
    link.busyText = "zajęty";
    auto r = send({"A", "B", "C", "D"});
    ASSERT_TRUE(r.portBusy());
    EXPECT_EQ(r.portRefused->reason, "zajęty");
    EXPECT_EQ(r.framesSent, 0);
    EXPECT_FALSE(r.portError());
    EXPECT_EQ(link.trace, Trace{"lock"});
    EXPECT_TRUE(clock.deadlines.empty());
}

// The real link on a pseudo-terminal: the lock is held for the whole sending, a second sender is kept out
// meanwhile, and the frames arrive one after the other.
class ProbeHooks : public display::SendHooks {
  public:
    explicit ProbeHooks(std::string device) : device_(std::move(device)) {}
    // Runs while SendLines already holds the lock, so a second request for the same device has to
    // be refused.
    void onStart() override { refused = !sys::acquirePortLock(device_).ok(); }
    // Starts as false, so the check also fails if onStart is never called.
    bool refused = false;

  private:
    std::string device_;
};

TEST(SendLinesOnAPseudoTerminal, HoldsThePortLockWhileSending) {
    testing_support::TempDir dir;
    std::filesystem::create_directory("lock");
    // Keeps the lock files inside the temporary directory, where the test can look for leftovers.
    sys::setLockDirectories({dir.path() + "/lock"});
    testing_support::Pty pty;
    sys::TtyPort port(pty.path());

    // The pauses cost no real time, although the bytes pass through a real terminal device.
    TestClock clock;
    ProbeHooks probe(pty.path());
    auto r = display::SendLines({"A", "", "B", ""}, display::kDutyBase, port, clock, probe);
    EXPECT_TRUE(probe.refused);
    EXPECT_EQ(r.framesSent, 2);
    EXPECT_EQ(r.lastResult, display::kFrameSent);
    // The lock must be gone as soon as SendLines returns, while the port object still exists.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "/lock"));

    Bytes want = display::EncodeFrame(1, "A");
    // "B" is the third line but the second frame, so it carries number 2.
    Bytes second = display::EncodeFrame(2, "B");
    want.insert(want.end(), second.begin(), second.end());
    EXPECT_EQ(pty.read(want.size()), want);

    // The lock directories are a program-wide setting. The checks above are EXPECTs, which do not
    // leave the test, so this is reached even when one of them fails.
    sys::resetLockDirectories();
    display::resetLink();
}

// The port's own loss found only at the hang-up (a network server that reset the connection after the
// last frame's close): the sending fails, and the line status says so as for any failed frame.
TEST_F(SendLinesTest, ALossFoundAtTheHangUpFailsTheLastFrameAndItsStatus) {
    class LosesAtHangUp final : public sys::Port {
      public:
        explicit LosesAtHangUp(std::unique_ptr<sys::Port> inner) : inner_(std::move(inner)) {}
        std::string name() const override { return inner_->name(); }
        sys::Result<sys::PortLock> lock() override { return inner_->lock(); }
        sys::Status open() override { return inner_->open(); }
        sys::Status configure() override { return inner_->configure(); }
        sys::Status writeByte(std::uint8_t b, std::chrono::milliseconds t) override {
            return inner_->writeByte(b, t);
        }
        sys::Status close() override { return inner_->close(); }
        sys::Status hangUp() override { return sys::errorFromErrno(ECONNRESET); }

      private:
        std::unique_ptr<sys::Port> inner_;
    };
    LosesAtHangUp port(link.makePort(sys::serialDevice(0)));
    const display::SendResult r = display::SendLines({"APTEKA NR 1"}, display::kDutyBase, port, clock, hooks);
    EXPECT_EQ(r.lastResult, display::kFrameFailed);
    EXPECT_TRUE(r.portError());
    EXPECT_EQ(LineStatus, display::kStatusTimeOut);
}

}  // namespace
