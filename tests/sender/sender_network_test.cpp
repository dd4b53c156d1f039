// dyzury-wyslij sending to a board behind a serial device server: ser2net in front of a pseudo-terminal,
// a loopback listener, and the board simulator.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "display/display_link.h"
#include "sender/exit_codes.h"
#include "sender/run_sender.h"
#include "sender/sender_fixture.h"
#include "support/loopback_server.h"
#include "support/program_state_reset.h"
#include "support/pseudo_terminal.h"
#include "support/ser2net.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"
#include "sys/port/network_port.h"
#include "sys/port/port_maker.h"
#include "sys/port_lock.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::LoopbackServer;

// The two frames that the roster record of 15.03.2024 gives, in sending order. Its second line is
// blank and gets no frame, so the text on the record's third line goes out as frame 2, not 3.
Bytes expectedFrames() {
    Bytes want = display::EncodeFrame(1, "APTEKA NR 2");
    Bytes second = display::EncodeFrame(2, "APTEKA NR 5");
    want.insert(want.end(), second.begin(), second.end());
    return want;
}

class SenderOnTheNetwork : public testing::Test {
  protected:
    SenderOnTheNetwork() {
        testing_support::resetProgramState();
        sys::setPortMaker(nullptr);
        std::filesystem::create_directory("lock");
        std::filesystem::create_directory("dane");
        lockDir = dir.path() + "/lock";
        sys::setLockDirectories({lockDir});
        sys::setClock(&clock);
        dir.write("dane/dyzury.dyz",
                  sender_test::record(1, 3, 2024, {"APTEKA NR 1"}) +
                      sender_test::record(15, 3, 2024, {"APTEKA NR 2", "", "APTEKA NR 5"}) +
                      sender_test::record(1, 6, 2024, {"APTEKA NR 3"}));
    }
    ~SenderOnTheNetwork() override {
        sys::setClock(nullptr);
        sys::resetLockDirectories();
        display::resetLink();
    }

    // Rewrites the settings on each call, so one test can send to several ports in turn. The day
    // is fixed to keep the result independent of today's date; err is replaced, not appended to.
    int run(const std::string& com1, std::string& err) {
        dir.write("dane/apteka.ini", sender_test::settings('1', com1));
        std::ostringstream out;
        std::ostringstream errs;
        int code = sender::runSender({"-C", dir.path() + "/dane", "--dzien", "20.03.2024"}, out, errs);
        err = errs.str();
        return code;
    }

    testing_support::TempDir dir;
    testing_support::TestClock clock;
    std::string lockDir;
};

TEST_F(SenderOnTheNetwork, PutsTheSameBytesOnTheLineThroughSer2netAsALocalPort) {
    if (!testing_support::Ser2net::installed()) GTEST_SKIP() << "ser2net is not installed";
    testing_support::Pty pty;
    std::string err;
    ASSERT_EQ(run(pty.path(), err), sender::kExitSent) << err;
    // Draining the first run's bytes here keeps them from mixing with those that come through
    // ser2net later.
    const Bytes local = pty.read(expectedFrames().size());
    ASSERT_EQ(local, expectedFrames());

    testing_support::Ser2net ser2net(pty.path(), true);
    ASSERT_TRUE(ser2net.listening());
    // The board reads each frame while the sending pauses after it, and the line is as set then (ser2net
    // puts the terminal back once the connection ends).
    const std::size_t frameSizes[] = {display::EncodeFrame(1, "APTEKA NR 2").size(),
                                      display::EncodeFrame(2, "APTEKA NR 5").size()};
    Bytes received;
    std::vector<termios> during;
    // The count of saved line settings doubles as the frame index: the first pause reads frame 1,
    // the second frame 2, and a further one would read nothing but still add an entry, which the
    // size check below would catch.
    clock.onSleep = [&] {
        const Bytes got = pty.read(during.size() < 2 ? frameSizes[during.size()] : 0);
        received.insert(received.end(), got.begin(), got.end());
        termios t{};
        if (tcgetattr(pty.slave(), &t) == 0) during.push_back(t);
    };
    const std::string url = "rfc2217://127.0.0.1:" + std::to_string(ser2net.port());
    ASSERT_EQ(run(url, err), sender::kExitSent) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(received, local);
    ASSERT_EQ(during.size(), 2u);
    // The settings must have travelled through RFC 2217 to the terminal: 600 baud, 8 data bits,
    // one stop bit.
    for (const termios& t : during) {
        EXPECT_EQ(cfgetospeed(&t), B600);
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_TRUE(t.c_cflag & PARODD);
        EXPECT_FALSE(t.c_cflag & CSTOPB);
    }
    EXPECT_TRUE(std::filesystem::is_empty(lockDir)) << "the lock is given back";
}

TEST_F(SenderOnTheNetwork, TellsInOneLineWhyTheBoardCouldNotBeReached) {
    const std::string nobody = "tcp://127.0.0.1:" + std::to_string(testing_support::freeLoopbackPort());
    struct Case {
        std::string com1;
        std::string reason;
    } cases[] = {
        {nobody,
         "(" + nobody + "): połączenie odrzucone (nikt nie słucha pod tym adresem); nic nie wysłano\n"},
        {"tcp://127.0.0.1:0",
         "(tcp://127.0.0.1:0): błędny adres portu tcp://127.0.0.1:0: numer portu 0; nic nie wysłano\n"},
        {"tcp://127.0.0.1:65536", "numer portu większy niż 65535; nic nie wysłano\n"},
        {"tcp://[::1]", "brak numeru portu; nic nie wysłano\n"},
        {"tcp://::1:4001", "adres IPv6 trzeba ująć w nawiasy [ ]; nic nie wysłano\n"},
        {"tcp://tablica:4611x", "numer portu to nie liczba; nic nie wysłano\n"},
        {"tcp://tab lica:4611", "spacja w adresie; nic nie wysłano\n"},
        {"serial://tablica:4611", "nieznany rodzaj portu (tylko tcp:// i rfc2217://); nic nie wysłano\n"},
        // The name server says "no such name", or is too slow to say anything in time on a loaded
        // machine: either way the address is not found.
        {"rfc2217://nie-ma-takiej-tablicy.invalid:2217", "adresu nie-ma-takiej-tablicy.invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.com1);
        std::string err;
        EXPECT_EQ(run(c.com1, err), sender::kExitPortError);
        EXPECT_EQ(err.rfind("dyzury-wyslij: błędne ustawienie portu COM: COM1 (", 0), 0u) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(clock.deadlines.empty()) << "refused at once, before any frame";
    }
}

// Device servers that take the connection but lose the bytes: never "sent".
TEST_F(SenderOnTheNetwork, ABoardThatGotNothingIsNotReportedSent) {
    LoopbackServer resetting([](int fd, const std::atomic<bool>&) {
        const linger now{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        return Bytes{};
    });
    std::string err;
    EXPECT_EQ(run(resetting.url("tcp"), err), sender::kExitPortError);
    // A reset that comes before the connection is seen as made fails the board's lock instead, before
    // any frame: "...: połączenie zerwane; nic nie wysłano". Either way the sending is a failure.
    const std::string port =
        "dyzury-wyslij: błędne ustawienie portu COM: COM1 (" + resetting.url("tcp") + ")";
    EXPECT_TRUE(err.rfind(port + " nie przyjął ostatniej ramki (połączenie zerwane", 0) == 0 ||
                err.rfind(port + ": połączenie zerwane; nic nie wysłano", 0) == 0)
        << err;
    EXPECT_TRUE(std::filesystem::is_empty(lockDir)) << "the lock is given back";
}

TEST_F(SenderOnTheNetwork, TwoSendersNeverShareOneBoard) {
    LoopbackServer server(LoopbackServer::readAll);
    sys::NetworkPort other(*sys::parseNetworkAddress(server.url("rfc2217")));
    auto held = other.lock();
    ASSERT_TRUE(held.ok());
    std::string err;
    EXPECT_EQ(run(server.url("tcp"), err), sender::kExitPortBusy);
    EXPECT_EQ(err, "dyzury-wyslij: port COM jest zajęty przez inny program (PID " +
                       std::to_string(::getpid()) + "): COM1 (" + server.url("tcp") + "); nic nie wysłano\n");
    EXPECT_EQ(server.waitFor(1), std::vector<Bytes>{{}}) << "the refused sender wrote nothing";
    EXPECT_TRUE(clock.deadlines.empty());

    held->release();
    EXPECT_EQ(run(server.url("tcp"), err), sender::kExitSent) << err;
    EXPECT_EQ(server.waitFor(2), (std::vector<Bytes>{{}, expectedFrames()}));
}

#ifdef DYZURY_TABLICA
// The built sender and the built board simulator as an RFC 2217 server, as a pharmacy would try it.
TEST_F(SenderOnTheNetwork, TheBoardSimulatorTakesTheFramesOverRfc2217) {
    dir.write("dane/dyzury.dyz", sender_test::record(1, 3, 2024, {"APTEKA NR 1"}));
    const std::string log = dir.path() + "/frames.log";
    // Bounded, so a sending that never comes cannot keep the test waiting for the simulator to end.
    const std::string board = "timeout 20 '" DYZURY_TABLICA "' --rfc2217 0 --ramki 1 --log '" + log + "'";
    FILE* shown = ::popen(board.c_str(), "r");
    ASSERT_NE(shown, nullptr);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, shown), nullptr);
    const std::string first = line;
    const auto at = first.find("rfc2217://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << first;
    const std::string url = first.substr(at, first.find(' ', at) - at);
    dir.write("dane/apteka.ini", sender_test::settings('1', url));

    const std::string command = "'" DYZURY_WYSLIJ "' -C '" + dir.path() + "/dane' 2>&1";
    FILE* sent = ::popen(command.c_str(), "r");
    ASSERT_NE(sent, nullptr);
    std::string said;
    while (std::fgets(line, sizeof line, sent)) said += line;
    EXPECT_EQ(WEXITSTATUS(::pclose(sent)), 0) << said;
    // The simulator ends after its one frame.
    while (std::fgets(line, sizeof line, shown)) {
    }
    ::pclose(shown);
    std::ifstream in(log);
    std::stringstream frames;
    frames << in.rdbuf();
    EXPECT_NE(frames.str().find("FA FB FC FD FE 01 41 50 54 45 4B 41 20 4E 52 20 74 EE"), std::string::npos)
        << frames.str();
}
#endif

}  // namespace
