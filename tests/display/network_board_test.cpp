// The board behind a serial device server: frames through a raw TCP listener, a scripted RFC 2217 server,
// and a real ser2net in front of a pseudo-terminal.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "display/display_link.h"
#include "display/send_lines.h"
#include "shared/program_state.h"
#include "support/loopback_server.h"
#include "support/program_state_reset.h"
#include "support/pseudo_terminal.h"
#include "support/ser2net.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"
#include "sys/port/com_port_control.h"
#include "sys/port/network_port.h"
#include "sys/port/port_maker.h"
#include "sys/port/tty_port.h"
#include "sys/port_lock.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;
using namespace std::chrono_literals;
using namespace sys::telnet;
using Bytes = std::vector<std::uint8_t>;
using testing_support::LoopbackServer;

// A TCP server receives one stream without frame boundaries, so tests compare a whole sending with
// its frames put end to end.
Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Two frames, the second with the group byte 255 of the own-duty lines.
const Bytes kFirst = display::EncodeFrame(1, "APTEKA NR 5");
constexpr std::string_view kSecondLine = "ŻŹ"_cp;
// 255 is also Telnet's IAC, so this frame reveals whether a connection escapes data: raw TCP must
// pass the byte once, RFC 2217 must double it.
const Bytes kSecond = display::EncodeFrame(52, std::string(kSecondLine));

// What a Telnet server makes of the client's bytes: the data for the serial line, the option commands
// (verb, option) and the subnegotiations.
struct TelnetSeen {
    Bytes data;
    std::vector<std::pair<int, int>> options;
    // Each entry starts with the option number and lacks the IAC SB and IAC SE around it.
    std::vector<Bytes> subs;
};

// Walks the stream once and undoes the escaping: FD FF FF 02 gives the data FD FF 02. Options and
// subnegotiations are set apart, so data can be compared directly with the encoded frames.
TelnetSeen decodeTelnet(const Bytes& in) {
    TelnetSeen seen;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != kIac) {
            seen.data.push_back(in[i]);
            continue;
        }
        // A lone IAC at the very end has no command after it, so there is nothing more to decode.
        if (++i >= in.size()) break;
        if (in[i] == kIac) {
            seen.data.push_back(kIac);
        } else if (in[i] >= kWill && in[i] <= kDont && i + 1 < in.size()) {
            // WILL, WONT, DO and DONT have consecutive codes and take one option byte, which is
            // skipped here so that it is not read as data.
            seen.options.emplace_back(in[i], in[i + 1]);
            ++i;
        } else if (in[i] == kSb) {
            Bytes sub;
            // Stops on the IAC of the closing IAC SE. The step after the loop moves to SE and the
            // outer loop then moves past it.
            for (++i; i + 1 < in.size() && !(in[i] == kIac && in[i + 1] == kSe); ++i) {
                // A value of 255 inside a subnegotiation is doubled as well, so the pair adds one
                // byte.
                if (in[i] == kIac && in[i + 1] == kIac) ++i;
                sub.push_back(in[i]);
            }
            ++i;
            seen.subs.push_back(sub);
        }
    }
    return seen;
}

// A scripted RFC 2217 server: it may open with negotiation nobody asked for, answers the COM port
// option and the four settings (the parity with the value given), then reads until the client ends.
struct ScriptedServer {
    bool unasked = true;
    // The server then sends DONT for the option and leaves the settings unanswered.
    bool refuseComPort = false;
    // The parity reported back to the client. A value other than the one requested plays a server
    // that did not accept the setting.
    std::uint8_t parityAnswer = kParityOdd;

    // Returns the raw bytes received, Telnet commands included, so a test can inspect both the
    // escaping and the decoded content.
    Bytes operator()(int fd, const std::atomic<bool>& stopping) const {
        // MSG_NOSIGNAL keeps a write to a closed connection from raising SIGPIPE, which would end
        // the test process. The result is ignored because some clients leave early.
        auto say = [fd](Bytes b) { (void)::send(fd, b.data(), b.size(), MSG_NOSIGNAL); };
        if (unasked) say({kIac, kDo, 24, kIac, kWill, 1, kIac, kWill, 3, kIac, kSb, 24, 1, kIac, kSe});
        if (refuseComPort) say({kIac, kDont, kComPortOption});
        Bytes got;
        bool answered = false;
        // The expected request comes from the program's own encoder, so the script recognises
        // whatever settings the client sends.
        const Bytes request = sys::ComPortControl().settingsRequest();
        while (!stopping) {
            pollfd p{fd, POLLIN, 0};
            // The short wait returns control to the loop, so a request to stop is noticed within
            // about 20 ms even if the client sends nothing.
            if (::poll(&p, 1, 20) <= 0) continue;
            std::uint8_t buf[4096];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            got.insert(got.end(), buf, buf + n);
            // The search covers everything received so far, since TCP may split the request
            // between reads. The request stays in the buffer, so without the flag each later read
            // would trigger another answer.
            if (!answered && !refuseComPort &&
                std::search(got.begin(), got.end(), request.begin(), request.end()) != got.end()) {
                answered = true;
                // Accepts the option and then confirms the four settings; RFC 2217 answers a
                // request with its code plus 100. The speed is four bytes, high byte first: 0, 0,
                // 2, 0x58 is 2 * 256 + 88 = 600.
                say({kIac,
                     kDo,
                     kComPortOption,
                     kIac,
                     kSb,
                     kComPortOption,
                     101,
                     0,
                     0,
                     2,
                     0x58,
                     kIac,
                     kSe,
                     kIac,
                     kSb,
                     kComPortOption,
                     102,
                     8,
                     kIac,
                     kSe,
                     kIac,
                     kSb,
                     kComPortOption,
                     103,
                     parityAnswer,
                     kIac,
                     kSe,
                     kIac,
                     kSb,
                     kComPortOption,
                     104,
                     1,
                     kIac,
                     kSe});
            }
        }
        return got;
    }
};

// Keeps the first failure of each frame, as the unattended sender reports it.
class RecordingPort final : public sys::Port {
  public:
    explicit RecordingPort(std::unique_ptr<sys::Port> inner) : inner_(std::move(inner)) {}
    std::string name() const override { return inner_->name(); }
    sys::Result<sys::PortLock> lock() override { return inner_->lock(); }
    sys::Status open() override {
        failure.reset();
        return keep(inner_->open());
    }
    sys::Status configure() override { return keep(inner_->configure()); }
    sys::Status writeByte(std::uint8_t b, std::chrono::milliseconds t) override {
        return keep(inner_->writeByte(b, t));
    }
    sys::Status close() override { return keep(inner_->close()); }
    sys::Status hangUp() override { return keep(inner_->hangUp()); }
    bool unreachable() const override { return inner_->unreachable(); }
    std::optional<sys::Error> failure;

  private:
    sys::Status keep(sys::Status s) {
        // Later failures of a frame tend to follow from the first, so the first is kept. The
        // status is passed on unchanged, and the sender behaves as it would with the inner port.
        if (!s && !failure) failure = s.error();
        return s;
    }
    std::unique_ptr<sys::Port> inner_;
};

// Reasons are CP852, while the tests' literals are UTF-8. Without a failure the result is empty,
// so a search for an expected reason fails as it should.
std::string reasonOf(const RecordingPort& p) {
    return p.failure ? text::cp852ToUtf8(p.failure->reason) : "";
}

// A port on 127.0.0.1 where nothing listens: bound but never listening, and held while the test runs,
// so no server of a test running beside it can be given the same port meanwhile.
class ClosedPort {
  public:
    ClosedPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
            ::close(fd_);
            throw std::runtime_error("no port of 127.0.0.1 to take");
        }
        port_ = ntohs(a.sin_port);
    }
    ~ClosedPort() { ::close(fd_); }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    std::string url(const std::string& scheme) const {
        return scheme + "://127.0.0.1:" + std::to_string(port_);
    }

  private:
    int fd_;
    std::uint16_t port_ = 0;
};

class NetworkBoard : public testing::Test {
  protected:
    NetworkBoard() {
        testing_support::resetProgramState();
        sys::setPortMaker(nullptr);
        // The relative name lands in the temporary directory, which is a member and therefore
        // exists before the constructor body runs.
        std::filesystem::create_directory("lock");
        // Locks go to a directory of the test's own, so other programs' locks on this machine
        // cannot affect the result.
        sys::setLockDirectories({dir.path() + "/lock"});
    }
    ~NetworkBoard() override {
        // The destructor body runs before the members are destroyed, so the lock directories are
        // reset while the temporary one still exists.
        sys::resetLockDirectories();
        display::resetLink();
    }
    std::unique_ptr<sys::Port> port(const std::string& setting) { return sys::makeSystemPort(setting); }

    testing_support::TempDir dir;
};

TEST_F(NetworkBoard, RawTcpCarriesTheFramesOfASendingByteForByteOnOneConnection) {
    // A server that talks back is not listened to: its bytes are read and dropped.
    LoopbackServer server([](int fd, const std::atomic<bool>& stopping) {
        const Bytes noise = {kIac, kDo, 24, 'x', 0x0D, 0x0A};
        (void)::send(fd, noise.data(), noise.size(), MSG_NOSIGNAL);
        return LoopbackServer::readAll(fd, stopping);
    });
    auto p = port(server.url("tcp"));
    EXPECT_EQ(p->name(), server.url("tcp"));
    ASSERT_EQ(display::SendDisplayFrame(1, *p, "APTEKA NR 5"), display::kFrameSent);
    ASSERT_EQ(display::SendDisplayFrame(52, *p, std::string("ŻŹ"_cp)), display::kFrameSent);
    EXPECT_EQ(LineStatus, display::kStatusSent);
    EXPECT_TRUE(server.connections().empty()) << "the connection stands between the frames";
    EXPECT_TRUE(p->hangUp().ok());
    const auto got = server.waitFor(1);
    EXPECT_EQ(got, (std::vector<Bytes>{joined({kFirst, kSecond})}))
        << "byte 255 goes through once on raw TCP";
}

TEST_F(NetworkBoard, Rfc2217SetsTheLineAndDoublesByte255) {
    LoopbackServer server(ScriptedServer{});
    auto p = port(server.url("rfc2217"));
    ASSERT_EQ(display::SendDisplayFrame(52, *p, std::string("ŻŹ"_cp)), display::kFrameSent);
    ASSERT_EQ(display::SendDisplayFrame(1, *p, "APTEKA NR 5"), display::kFrameSent);
    EXPECT_TRUE(p->hangUp().ok());
    const auto got = server.waitFor(1);
    ASSERT_EQ(got.size(), 1u);
    const TelnetSeen seen = decodeTelnet(got[0]);
    EXPECT_EQ(seen.data, joined({kSecond, kFirst}));
    const Bytes& raw = got[0];
    const Bytes doubled = {0xFD, 0xFF, 0xFF, 0x02};
    EXPECT_NE(std::search(raw.begin(), raw.end(), doubled.begin(), doubled.end()), raw.end());
    EXPECT_EQ(seen.subs, (std::vector<Bytes>{{44, 1, 0, 0, 2, 0x58}, {44, 2, 8}, {44, 3, 2}, {44, 4, 1}}))
        << "the line is set once per connection";
    // Offered, then the server's unasked offers and requests refused.
    for (std::pair<int, int> o :
         {std::pair{kWill, 44}, {kWill, 0}, {kDo, 0}, {kWont, 24}, {kDont, 1}, {kDont, 3}})
        EXPECT_NE(std::find(seen.options.begin(), seen.options.end(), o), seen.options.end())
            << o.first << " " << o.second;
    EXPECT_EQ(seen.options.size(), 6u) << "nothing answered twice, refusals not answered";
}

TEST_F(NetworkBoard, FailuresEndTheFrameWithAReasonAndNeverHang) {
    LoopbackServer refusing(ScriptedServer{.unasked = false, .parityAnswer = 1});
    LoopbackServer noComPort(ScriptedServer{.refuseComPort = true});
    LoopbackServer raw(LoopbackServer::readAll);
    // Ends every connection as soon as the greeting is in, before the settings are answered.
    LoopbackServer dropping([](int fd, const std::atomic<bool>&) {
        std::uint8_t buf[64];
        [[maybe_unused]] const ssize_t n = ::read(fd, buf, sizeof buf);
        return Bytes{};
    });
    // Asks DO 1 in a loop and never answers the settings, until the client goes (at most 30 GB).
    LoopbackServer flooding([](int fd, const std::atomic<bool>& stopping) {
        Bytes flood;
        for (int i = 0; i < 1000; ++i) flood.insert(flood.end(), {kIac, kDo, 1});
        for (int round = 0; round < 10'000'000 && !stopping; ++round)
            if (::send(fd, flood.data(), flood.size(), MSG_NOSIGNAL) < 0) break;
        return Bytes{};
    });
    const ClosedPort nobody;
    struct Case {
        std::string setting;
        const char* reason;
    } cases[] = {
        {"tcp://127.0.0.1:0", "numer portu 0"},
        {"tcp://127.0.0.1", "brak numeru portu"},
        {"ftp://127.0.0.1:21", "nieznany rodzaj portu"},
        {"tcp://127.0.0.1: 4001", "spacja"},
        // Refused by the name server, or not answered in time ("nie znaleziono w porę adresu ...").
        {"tcp://nie-ma-takiej-tablicy.invalid:4001", "adresu nie-ma-takiej-tablicy.invalid"},
        {nobody.url("tcp"), "połączenie odrzucone"},
        {nobody.url("rfc2217"), "połączenie odrzucone"},
        {refusing.url("rfc2217"), "serwer odrzucił ustawienie portu: parzystość 1 zamiast 2"},
        {noComPort.url("rfc2217"), "serwer nie pozwala ustawić portu"},
        {raw.url("rfc2217"), "serwer nie odpowiedział na ustawienia portu"},
        {dropping.url("rfc2217"), "połączenie zerwane"},
        {flooding.url("rfc2217"), "serwer nie odpowiedział na ustawienia portu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        RecordingPort p(port(c.setting));
        LineStatus = 0;
        EXPECT_EQ(display::SendDisplayFrame(1, p, "APTEKA"), display::kFrameFailed);
        EXPECT_EQ(LineStatus, display::kStatusTimeOut);
        EXPECT_NE(reasonOf(p).find(c.reason), std::string::npos) << reasonOf(p);
    }
}

TEST_F(NetworkBoard, AServerThatStopsReadingEndsInATimeOut) {
    LoopbackServer server(LoopbackServer::neverRead, 4096);
    sys::NetworkPort p(*sys::parseNetworkAddress(server.url("tcp")));
    ASSERT_TRUE(p.open().ok());
    ASSERT_TRUE(p.configure().ok());
    // Bytes are written with no waiting time until one finds no room. The limit of a million ends
    // the loop if the socket never fills, and the assertion then reports it.
    std::size_t taken = 0;
    sys::Status s;
    while (taken < 1'000'000 && (s = p.writeByte('x', 0ms)).ok()) ++taken;
    ASSERT_LT(taken, 1'000'000u) << "the socket fills";
    EXPECT_EQ(s.error().code, ETIMEDOUT);
    EXPECT_EQ(text::cp852ToUtf8(s.error().reason), "przekroczony czas oczekiwania");
    // Once a byte has timed out, the rest of the frame must not follow, or the board would receive
    // a frame with a gap.
    EXPECT_FALSE(p.writeByte('y', 0ms).ok()) << "the frame is over";
}

TEST_F(NetworkBoard, AConnectionDroppedWhileAByteWaitsEndsTheWaitAtOnce) {
    LoopbackServer server(
        [](int fd, const std::atomic<bool>&) {
            // Long enough for the client to fill the socket and wait for room.
            std::this_thread::sleep_for(300ms);
            // A linger time of zero makes closing the socket send a reset in place of an orderly
            // end, which the waiting client sees as ECONNRESET.
            const linger now{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
            return Bytes{};
        },
        4096);
    sys::NetworkPort p(*sys::parseNetworkAddress(server.url("tcp")));
    ASSERT_TRUE(p.open().ok());
    std::size_t taken = 0;
    sys::Status s;
    while (taken < 1'000'000 && (s = p.writeByte('x', 20s)).ok()) ++taken;
    ASSERT_FALSE(s.ok());
    // Each write may wait 20 seconds, so the error code shows which came first: a loss noticed
    // during the wait gives ECONNRESET, one left unnoticed would run into ETIMEDOUT.
    EXPECT_EQ(s.error().code, ECONNRESET) << "lost, not timed out: " << text::cp852ToUtf8(s.error().reason);
}

TEST_F(NetworkBoard, APortThatCannotBeReachedEndsTheSendingAtOnce) {
    const ClosedPort nobody;
    struct Case {
        std::string setting;
        const char* reason;
    } cases[] = {
        {nobody.url("tcp"), "połączenie odrzucone"},
        {nobody.url("rfc2217"), "połączenie odrzucone"},
        {"tcp://nie-ma-takiej-tablicy.invalid:4001", "adresu nie-ma-takiej-tablicy.invalid"},
        {"tcp://127.0.0.1:0", "numer portu 0"},
        {"tcp://127.0.0.1:65536", "większy niż 65535"},
        {"tcp://127.0.0.1", "brak numeru portu"},
        {"tcp://127.0.0.1:4611x", "to nie liczba"},
        {"tcp://127.0.0.1 :4611", "spacja"},
        {"tcp://::1:4611", "w nawiasy"},
        {"udp://127.0.0.1:4611", "nieznany rodzaj portu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        testing_support::TestClock clock;
        struct Hooks : display::SendHooks {
            int started = 0;
            void onStart() override { ++started; }
        } hooks;
        auto p = port(c.setting);
        const display::SendResult r =
            display::SendLines({"A", "B", "C", "D"}, display::kDutyBase, *p, clock, hooks);
        ASSERT_TRUE(r.portRefused.has_value());
        EXPECT_NE(text::cp852ToUtf8(r.portRefused->reason).find(c.reason), std::string::npos)
            << text::cp852ToUtf8(r.portRefused->reason);
        EXPECT_FALSE(r.portBusy());
        EXPECT_EQ(r.framesSent, 0);
        EXPECT_TRUE(clock.deadlines.empty()) << "no pause for frames that cannot get through";
        EXPECT_EQ(hooks.started, 0);
    }
}

// A server that keeps the connection but never answers the settings (one that sends nothing, one that
// floods option requests) costs the sending one wait for the settings, not one per frame.
TEST_F(NetworkBoard, AServerThatNeverAnswersTheSettingsEndsTheSendingAtItsFirstFrame) {
    LoopbackServer silent(LoopbackServer::readAll);
    LoopbackServer flooding([](int fd, const std::atomic<bool>& stopping) {
        Bytes flood;
        for (int i = 0; i < 1000; ++i) flood.insert(flood.end(), {kIac, kDo, 1});
        for (int round = 0; round < 10'000'000 && !stopping; ++round)
            if (::send(fd, flood.data(), flood.size(), MSG_NOSIGNAL) < 0) break;
        return Bytes{};
    });
    for (const std::string& setting : {silent.url("rfc2217"), flooding.url("rfc2217")}) {
        SCOPED_TRACE(setting);
        RecordingPort p(port(setting));
        testing_support::TestClock clock;
        display::SendHooks hooks;
        const display::SendResult r =
            display::SendLines({"A", "B", "C", "D"}, display::kDutyBase, p, clock, hooks);
        EXPECT_EQ(r.framesSent, 1) << "the other frames would wait for the same answer";
        EXPECT_TRUE(r.cutShort);
        EXPECT_TRUE(r.portError());
        EXPECT_TRUE(clock.deadlines.empty());
        EXPECT_NE(reasonOf(p).find("serwer nie odpowiedział na ustawienia portu"), std::string::npos)
            << reasonOf(p);
    }
}

TEST_F(NetworkBoard, AServerThatGoesAwayEndsTheSendingAtTheFrameThatCannotConnect) {
    auto server = std::make_unique<LoopbackServer>(LoopbackServer::readAll);
    RecordingPort p(port(server->url("tcp")));
    testing_support::TestClock clock;
    // Gone, and its port refusing, during the pause after the first frame.
    clock.onSleep = [&] { server.reset(); };
    display::SendHooks hooks;
    const display::SendResult r =
        display::SendLines({"A", "B", "C", "D"}, display::kDutyBase, p, clock, hooks);
    EXPECT_EQ(r.framesSent, 2) << "the first went, the second could not connect, the rest were not tried";
    EXPECT_TRUE(r.cutShort);
    EXPECT_TRUE(r.portError());
    EXPECT_EQ(clock.deadlines.size(), 1u);
    EXPECT_NE(reasonOf(p).find("połączenie odrzucone"), std::string::npos) << reasonOf(p);
}

// Device servers that take the connection and lose the bytes: each sending of four frames ends in a
// failure of its last frame, with the reason, and never in "sent".
TEST_F(NetworkBoard, AServerThatLosesTheBytesFailsTheSending) {
    // Resets every connection as soon as it has it.
    LoopbackServer resetting([](int fd, const std::atomic<bool>&) {
        const linger now{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        return Bytes{};
    });
    // Reads the first 7 bytes of the connection and closes it with the rest unread.
    LoopbackServer sevenBytes([](int fd, const std::atomic<bool>& stopping) {
        Bytes got;
        while (!stopping && got.size() < 7) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            std::uint8_t buf[7];
            const ssize_t n = ::read(fd, buf, 7 - got.size());
            if (n <= 0) break;
            got.insert(got.end(), buf, buf + n);
        }
        // The rest of the frame, when it is there by now, is left unread (the close resets the connection).
        return got;
    });
    for (const std::string& setting :
         {resetting.url("tcp"), sevenBytes.url("tcp"), resetting.url("rfc2217")}) {
        SCOPED_TRACE(setting);
        RecordingPort p(port(setting));
        testing_support::TestClock clock;
        display::SendHooks hooks;
        const display::SendResult r =
            display::SendLines({"APTEKA NR 1", "APTEKA NR 2", "APTEKA NR 3", "APTEKA NR 4"},
                               display::kDutyBase, p, clock, hooks);
        // A reset that comes before the connection is seen as made fails the board's lock, before any
        // frame: the sending is refused whole, with the same reason.
        if (r.portRefused && !r.portBusy()) {
            EXPECT_EQ(r.framesSent, 0);
            EXPECT_NE(text::cp852ToUtf8(r.portRefused->reason).find("połączenie zerwane"), std::string::npos)
                << text::cp852ToUtf8(r.portRefused->reason);
            continue;
        }
        EXPECT_TRUE(r.portError());
        EXPECT_EQ(LineStatus, display::kStatusTimeOut);
        EXPECT_NE(reasonOf(p).find("połączenie zerwane"), std::string::npos) << reasonOf(p);
    }
}

// A server that stops reading: what the socket took but the server never acknowledged is not sent.
TEST_F(NetworkBoard, BytesTheServerDoesNotAcknowledgeFailTheFrameAtItsClose) {
    LoopbackServer server(LoopbackServer::neverRead, 4096);
    // How many bytes a connection to it takes before the socket is full.
    std::size_t room = 0;
    {
        sys::NetworkPort full(*sys::parseNetworkAddress(server.url("tcp")));
        ASSERT_TRUE(full.open().ok());
        while (room < 1'000'000 && full.writeByte('x', 50ms).ok()) ++room;
        ASSERT_LT(room, 1'000'000u);
    }
    // Less by a margin: all in the socket, but the server's window closed well before. The room of a
    // second connection is up to about 1,100 bytes smaller than the first's (with one-byte writes the
    // kernel's accounting of the queued segments depends on timing), and the server's own buffer
    // takes about 5,000 of the bytes; a margin of 2.5 kB lies safely between. A byte waits for
    // room only while the loopback moves the ones before it, which a loaded machine may take longer
    // than the 50 ms above for: give it a second (only the close, with nothing acknowledged, waits it).
    constexpr std::size_t kMargin = 2560;
    ASSERT_GT(room, 2 * kMargin);
    sys::NetworkPort p(*sys::parseNetworkAddress(server.url("tcp")));
    ASSERT_TRUE(p.open().ok());
    for (std::size_t i = 0; i + kMargin < room; ++i)
        ASSERT_TRUE(p.writeByte('x', 1s).ok()) << i << " of " << room;
    const sys::Status s = p.close();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().code, ETIMEDOUT);
    EXPECT_EQ(text::cp852ToUtf8(s.error().reason), "serwer nie potwierdził w porę odbioru ramki");
}

TEST_F(NetworkBoard, OneBoardOneSenderWhateverTheSchemeAndSpelling) {
    LoopbackServer server(LoopbackServer::readAll);
    const std::string at = ":" + std::to_string(server.port());
    sys::NetworkPort first(*sys::parseNetworkAddress(server.url("tcp")));
    auto held = first.lock();
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(first.lockFileName(), "LCK..127.0.0.1" + at);
    EXPECT_TRUE(std::filesystem::exists(held->lockFile()));

    // Other senders on the same board, however they name it: refused, and nothing sent.
    for (const std::string& setting : {server.url("rfc2217"), "tcp://localhost" + at, "tcp://127.1" + at,
                                       "  TCP://127.0.0.1" + at + " "}) {
        SCOPED_TRACE(setting);
        testing_support::TestClock clock;
        display::SendHooks hooks;
        auto second = port(setting);
        const display::SendResult r =
            display::SendLines({"A", "", "", ""}, display::kDutyBase, *second, clock, hooks);
        ASSERT_TRUE(r.portBusy());
        EXPECT_EQ(text::cp852ToUtf8(r.portRefused->reason),
                  "Port COM jest zajęty przez inny program (PID " + std::to_string(::getpid()) + ")");
        EXPECT_EQ(r.framesSent, 0);
        EXPECT_TRUE(clock.deadlines.empty());
    }
    for (const Bytes& got : server.waitFor(4)) EXPECT_TRUE(got.empty()) << "the refused wrote nothing";

    // A board elsewhere is not held.
    LoopbackServer elsewhere(LoopbackServer::readAll);
    sys::NetworkPort other(*sys::parseNetworkAddress(elsewhere.url("tcp")));
    EXPECT_TRUE(other.lock().ok());

    held->release();
    auto third = port("tcp://localhost" + at);
    EXPECT_TRUE(third->lock().ok());
}

// An RFC 2217 server that repeats option requests in a loop: each is refused once, what is read at a time
// is bounded, and the sending goes on (or fails) within its limits.
TEST_F(NetworkBoard, AServerFloodingOptionRequestsIsAnsweredOnceAndCannotHoldTheSending) {
    // Asks DO 1 without end until the client goes (bounded: 200,000 requests), answering the settings
    // when asked.
    struct Flooding {
        Bytes operator()(int fd, const std::atomic<bool>& stopping) const {
            const Bytes request = sys::ComPortControl().settingsRequest();
            Bytes flood;
            for (int i = 0; i < 1000; ++i) flood.insert(flood.end(), {kIac, kDo, 1});
            Bytes got;
            bool answered = false;
            for (int round = 0; round < 200 && !stopping; ++round) {
                pollfd p{fd, POLLIN | POLLOUT, 0};
                if (::poll(&p, 1, 20) <= 0) continue;
                if ((p.revents & POLLIN) != 0) {
                    std::uint8_t buf[4096];
                    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
                    if (n == 0) break;
                    if (n > 0) got.insert(got.end(), buf, buf + n);
                }
                if (!answered &&
                    std::search(got.begin(), got.end(), request.begin(), request.end()) != got.end()) {
                    answered = true;
                    const Bytes yes = joined({{kIac, kSb, kComPortOption, 101, 0, 0, 2, 0x58, kIac, kSe},
                                              {kIac, kSb, kComPortOption, 102, 8, kIac, kSe},
                                              {kIac, kSb, kComPortOption, 103, 2, kIac, kSe},
                                              {kIac, kSb, kComPortOption, 104, 1, kIac, kSe}});
                    (void)::send(fd, yes.data(), yes.size(), MSG_NOSIGNAL);
                }
                if ((p.revents & POLLOUT) != 0)
                    (void)::send(fd, flood.data(), flood.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            // Whatever is left, so the count of answers is whole.
            for (int round = 0; round < 100 && !stopping; ++round) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0) continue;
                std::uint8_t buf[4096];
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n <= 0) break;
                got.insert(got.end(), buf, buf + n);
            }
            return got;
        }
    };
    LoopbackServer server(Flooding{});
    {
        auto p = port(server.url("rfc2217"));
        ASSERT_EQ(display::SendDisplayFrame(1, *p, "APTEKA NR 5"), display::kFrameSent);
        EXPECT_TRUE(p->hangUp().ok());
    }
    const auto got = server.waitFor(1);
    ASSERT_EQ(got.size(), 1u);
    const TelnetSeen seen = decodeTelnet(got[0]);
    EXPECT_EQ(std::count(seen.options.begin(), seen.options.end(), std::pair<int, int>{kWont, 1}), 1)
        << "one refusal for all the requests";
    EXPECT_EQ(seen.data, kFirst);

    // Requests for every option there is, all at once: more answers than a sane server needs.
    LoopbackServer everything([](int fd, const std::atomic<bool>& stopping) {
        Bytes all;
        for (int option = 1; option < 256; ++option)
            if (option != kComPortOption)
                all.insert(all.end(), {kIac, kDo, static_cast<std::uint8_t>(option)});
        for (int option = 1; option < 256; ++option)
            all.insert(all.end(), {kIac, kWill, static_cast<std::uint8_t>(option)});
        (void)::send(fd, all.data(), all.size(), MSG_NOSIGNAL);
        return LoopbackServer::readAll(fd, stopping);
    });
    RecordingPort p(port(everything.url("rfc2217")));
    testing_support::TestClock clock;
    display::SendHooks hooks;
    const display::SendResult r = display::SendLines({"A", "B", "", ""}, display::kDutyBase, p, clock, hooks);
    EXPECT_EQ(r.framesSent, 1) << "a faulty server ends the sending";
    EXPECT_TRUE(r.portError());
    EXPECT_NE(reasonOf(p).find("zasypuje"), std::string::npos) << reasonOf(p);
}

// A real ser2net in front of a pseudo-terminal: what arrives on the terminal and how the terminal is set.
class ThroughSer2net : public NetworkBoard {
  protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so a machine without the program
        // reports a skip and not a failure.
        if (!testing_support::Ser2net::installed()) GTEST_SKIP() << "ser2net is not installed";
    }
    testing_support::Pty pty;
};

TEST_F(ThroughSer2net, Rfc2217PutsTheFramesOnTheLineAt600BaudOddParity) {
    testing_support::Ser2net ser2net(pty.path(), true);
    ASSERT_TRUE(ser2net.listening());
    auto p = port("rfc2217://127.0.0.1:" + std::to_string(ser2net.port()));
    ASSERT_EQ(display::SendDisplayFrame(1, *p, "APTEKA NR 5"), display::kFrameSent);
    ASSERT_EQ(display::SendDisplayFrame(52, *p, std::string("ŻŹ"_cp)), display::kFrameSent);
    const Bytes want = joined({kFirst, kSecond});
    // The doubling of byte 255 exists only between the client and the server, so the group byte
    // reaches the line once.
    EXPECT_EQ(pty.read(want.size()), want) << "the same bytes as a local port gets";

    // ser2net opened the terminal at 9600 8N1; the program's settings replaced that while the sending
    // has the connection (ser2net puts the port back when it ends).
    termios t{};
    ASSERT_EQ(tcgetattr(pty.slave(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B600);
    EXPECT_EQ(cfgetispeed(&t), B600);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(t.c_cflag & PARODD) << "odd parity (a pty keeps PARODD but never PARENB)";
    EXPECT_FALSE(t.c_cflag & CSTOPB);
}

TEST_F(ThroughSer2net, RawTcpLeavesTheLineToTheServer) {
    testing_support::Ser2net ser2net(pty.path(), false);
    ASSERT_TRUE(ser2net.listening());
    auto p = port("tcp://127.0.0.1:" + std::to_string(ser2net.port()));
    ASSERT_EQ(display::SendDisplayFrame(1, *p, "APTEKA NR 5"), display::kFrameSent);
    ASSERT_EQ(display::SendDisplayFrame(52, *p, std::string("ŻŹ"_cp)), display::kFrameSent);
    const Bytes want = joined({kFirst, kSecond});
    EXPECT_EQ(pty.read(want.size()), want);
    termios t{};
    ASSERT_EQ(tcgetattr(pty.slave(), &t), 0);
    // Raw TCP has no way to carry line settings, so the speed remains what the server chose, while
    // the frames still arrive unchanged.
    EXPECT_EQ(cfgetospeed(&t), B9600) << "the server's own settings";
}

}  // namespace
