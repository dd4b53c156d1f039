#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "display/display_link.h"
#include "sender/exit_codes.h"
#include "sender/run_sender.h"
#include "sender/sender_fixture.h"
#include "support/program_state_reset.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"
#include "sys/port/com_devices.h"
#include "sys/port/port_maker.h"
#include "sys/port_lock.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The real link on a pseudo-terminal standing in for the board; lock files in a directory of the test.
// The data directory "dane" is apart from the lock directory, so a run can be shown to leave it alone.
class SenderOnAPseudoTerminal : public testing::Test {
  protected:
    SenderOnAPseudoTerminal() {
        testing_support::resetProgramState();
        sys::setPortMaker(nullptr);
        device = pty.path();
        std::filesystem::create_directory("lock");
        std::filesystem::create_directory("dane");
        lockDir = dir.path() + "/lock";
        sys::setLockDirectories({lockDir});
        sys::setClock(&clock);
        dir.write("dane/apteka.ini", sender_test::settings('1', device));
        dir.write("dane/dyzury.dyz",
                  sender_test::record(1, 3, 2024, {"APTEKA NR 1"}) +
                      sender_test::record(15, 3, 2024, {"APTEKA NR 2", "", "APTEKA NR 5"}) +
                      sender_test::record(1, 6, 2024, {"APTEKA NR 3"}));
    }
    ~SenderOnAPseudoTerminal() override {
        sys::setClock(nullptr);
        sys::resetLockDirectories();
        sys::resetSerialDevices();
        display::resetLink();
    }

    int run(std::string& err) {
        std::ostringstream out;
        std::ostringstream errs;
        int code = sender::runSender({"-C", dir.path() + "/dane"}, out, errs);
        err = errs.str();
        return code;
    }
    // What the board received: `size` bytes, waiting for bytes still under way, and any more already there.
    Bytes received(std::size_t size) const { return pty.read(size); }
    bool nothingReceived() const { return pty.nothingWaiting(); }

    testing_support::TempDir dir;
    testing_support::TestClock clock;
    testing_support::Pty pty;
    std::string device;
    std::string lockDir;
};

// The record of 15 March has a blank second name: it gets no frame and takes no number, so APTEKA
// NR 5 goes out as 2, not 3.
Bytes expectedFrames() {
    Bytes want = display::EncodeFrame(1, "APTEKA NR 2");
    Bytes second = display::EncodeFrame(2, "APTEKA NR 5");
    want.insert(want.end(), second.begin(), second.end());
    return want;
}

TEST_F(SenderOnAPseudoTerminal, SendsTheDutyInForceFrameByFrame) {
    const auto before = sender_test::snapshot(dir.path() + "/dane");
    std::string err;
    EXPECT_EQ(run(err), sender::kExitSent) << err;
    EXPECT_EQ(err, "");
    const Bytes want = expectedFrames();
    // The read also takes extra bytes already there, so a longer sending fails here too.
    EXPECT_EQ(received(want.size()), want);
    EXPECT_TRUE(nothingReceived()) << "nothing after the last frame";
    EXPECT_EQ(clock.deadlines.size(), 2u);
    EXPECT_TRUE(std::filesystem::is_empty(lockDir)) << "the lock is given back";
    EXPECT_EQ(sender_test::snapshot(dir.path() + "/dane"), before);
}

// A second sender while the first holds the port: a clear refusal and not one byte on the line.
TEST_F(SenderOnAPseudoTerminal, RefusesWhileAnotherSenderHoldsThePort) {
    struct Case {
        const char* what;
        bool child;     // held by another process rather than this one
        bool lockFile;  // a lock file as well as flock on the device
    } cases[] = {
        {"this process, lock file and flock", false, true},
        {"another process, lock file and flock", true, true},
        {"another process, flock only", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> dirs =
            c.lockFile ? std::vector<std::string>{lockDir} : std::vector<std::string>{};
        pid_t holder = ::getpid();
        std::optional<sys::PortLock> held;
        int ready[2] = {-1, -1};
        int done[2] = {-1, -1};
        if (!c.child) {
            auto taken = sys::acquirePortLock(device, dirs);
            ASSERT_TRUE(taken.ok());
            held.emplace(std::move(*taken));
        } else {
            ASSERT_EQ(::pipe(ready), 0);
            ASSERT_EQ(::pipe(done), 0);
            holder = ::fork();
            ASSERT_GE(holder, 0);
            if (holder == 0) {
                ::close(ready[0]);
                ::close(done[1]);
                auto taken = sys::acquirePortLock(device, dirs);
                char ok = taken.ok() ? 'y' : 'n';
                (void)!::write(ready[1], &ok, 1);
                char byte;
                while (::read(done[0], &byte, 1) > 0) {
                }
                if (taken.ok()) taken->release();
                ::_exit(0);
            }
            ::close(ready[1]);
            ::close(done[0]);
            char ok = 0;
            ASSERT_EQ(::read(ready[0], &ok, 1), 1);
            ASSERT_EQ(ok, 'y');
        }

        std::string err;
        EXPECT_EQ(run(err), sender::kExitPortBusy);
        const std::string who = c.lockFile ? " (PID " + std::to_string(holder) + ")" : "";
        EXPECT_EQ(err, "dyzury-wyslij: port COM jest zajęty przez inny program" + who + ": COM1 (" + device +
                           "); nic nie wysłano\n");
        EXPECT_TRUE(nothingReceived());
        EXPECT_TRUE(clock.deadlines.empty()) << "no pauses for a refused sending";

        if (c.child) {
            ::close(done[1]);
            int status = 0;
            ::waitpid(holder, &status, 0);
            ::close(ready[0]);
        }
        held.reset();
        // Once the holder lets go, the next run sends.
        EXPECT_EQ(run(err), sender::kExitSent) << err;
        const Bytes want = expectedFrames();
        EXPECT_EQ(received(want.size()), want);
        EXPECT_TRUE(std::filesystem::is_empty(lockDir));
        clock.deadlines.clear();
    }
}

}  // namespace

namespace {

// A port device that is not there (an adapter unplugged) is named as such, not as a frame refused.
TEST_F(SenderOnAPseudoTerminal, AMissingPortDeviceIsNamed) {
    const std::string missing = dir.path() + "/ttyUSB9";
    dir.write("dane/apteka.ini", sender_test::settings('1', missing));
    std::string err;
    EXPECT_EQ(run(err), sender::kExitPortError);
    EXPECT_EQ(err, "dyzury-wyslij: błędne ustawienie portu COM: COM1 (" + missing +
                       "): nie ma takiego urządzenia: " + missing + "\n");
}

}  // namespace
