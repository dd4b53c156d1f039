#include "sys/port/com_port_control.h"

#include <cstddef>
// libtelnet.h needs size_t declared before it.
#include <libtelnet.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <new>

#include "text/cp852.h"

namespace sys {

using namespace telnet;

static_assert(kIac == TELNET_IAC && kDont == TELNET_DONT && kDo == TELNET_DO && kWont == TELNET_WONT &&
              kWill == TELNET_WILL && kSb == TELNET_SB && kSe == TELNET_SE &&
              kBinary == TELNET_TELOPT_BINARY);

namespace {

// Longest subnegotiation used, counting its option byte; anything longer is nothing the client asked for.
constexpr std::size_t kMaxSubnegotiation = 64;

struct Setting {
    std::uint8_t command;
    std::uint32_t wanted;
    const char* name;
};
constexpr Setting kSettings[] = {
    {kSetBaudRate, kBoardBaudRate, "prędkość"},
    {kSetDataSize, kBoardDataSize, "liczba bitów danych"},
    {kSetParity, kParityOdd, "parzystość"},
    {kSetStopSize, kOneStopBit, "liczba bitów stopu"},
};

const char* chars(const std::uint8_t* bytes) {
    return reinterpret_cast<const char*>(bytes);
}

}  // namespace

// libtelnet parses and encodes the Telnet stream. TELNET_FLAG_PROXY makes it hand every option command
// to the event handler instead of answering from its own option table, which would not tell when the
// server refuses an option we asked for; the COM port option's refusal (DONT) is what the port reports.
struct ComPortControl::Session {
    Session() : telnet(telnet_init(nullptr, &event, TELNET_FLAG_PROXY, this)) {
        if (!telnet) throw std::bad_alloc();
    }
    ~Session() { telnet_free(telnet); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // What libtelnet sends goes to out for the length of one call.
    class Sending {
      public:
        Sending(Session& s, std::vector<std::uint8_t>& to) : session_(s) { session_.out = &to; }
        ~Sending() { session_.out = nullptr; }
        Sending(const Sending&) = delete;
        Sending& operator=(const Sending&) = delete;

      private:
        Session& session_;
    };

    static void event(telnet_t*, telnet_event_t* ev, void* data) { static_cast<Session*>(data)->take(*ev); }
    void take(const telnet_event_t& ev);
    void option(unsigned char verb, unsigned char code);
    void subnegotiation(std::span<const std::uint8_t> content);

    telnet_t* telnet;
    std::vector<std::uint8_t>* out = nullptr;
    std::vector<std::uint8_t> greeting;
    bool comPortRefused = false;
    // The options already refused on this connection, by the server's verb: each is answered once, so a
    // server that repeats a request in a loop gets nothing more.
    std::bitset<256> refusedDo;
    std::bitset<256> refusedWill;
    // The server began compressing what it sends, which was never agreed: nothing it sends is read after.
    bool unreadable = false;
    // The server's answers to the four settings, by setting (baud rate, data size, parity, stop size).
    std::array<std::optional<std::uint32_t>, 4> answers;
};

void ComPortControl::Session::take(const telnet_event_t& ev) {
    if (unreadable) return;
    switch (ev.type) {
        case TELNET_EV_SEND:
            if (out) out->insert(out->end(), ev.data.buffer, ev.data.buffer + ev.data.size);
            break;
        case TELNET_EV_WILL:
            option(TELNET_WILL, ev.neg.telopt);
            break;
        case TELNET_EV_DO:
            option(TELNET_DO, ev.neg.telopt);
            break;
        case TELNET_EV_DONT:
            option(TELNET_DONT, ev.neg.telopt);
            break;
        case TELNET_EV_SUBNEGOTIATION:
            if (ev.sub.telopt == kComPortOption)
                subnegotiation(std::span(reinterpret_cast<const std::uint8_t*>(ev.sub.buffer),
                                         std::min(ev.sub.size, kMaxSubnegotiation - 1)));
            break;
        case TELNET_EV_COMPRESS:
            // Compression the server started unasked: what follows cannot be read as it was meant.
            if (ev.compress.state != 0) unreadable = true;
            break;
        case TELNET_EV_ERROR:
            // libtelnet's fatal error (a failed decompression): the rest of the stream cannot be parsed.
            unreadable = true;
            break;
        default:
            // Data, WONT, other commands: nothing for the board's line. After TELNET_EV_WARNING libtelnet
            // goes on parsing from a sound state.
            break;
    }
}

void ComPortControl::Session::option(unsigned char verb, unsigned char code) {
    // The options the greeting offered or asked for: the server's answer needs no reply.
    const bool ours = code == kComPortOption || code == kBinary;
    if (verb == TELNET_DO) {
        if (!ours && !refusedDo.test(code)) {
            refusedDo.set(code);
            telnet_negotiate(telnet, TELNET_WONT, code);
        }
    } else if (verb == TELNET_WILL) {
        if (code != kBinary && !refusedWill.test(code)) {
            refusedWill.set(code);
            telnet_negotiate(telnet, TELNET_DONT, code);
        }
    } else if (verb == TELNET_DONT && code == kComPortOption) {
        comPortRefused = true;
    }
    // Other DONTs: the option stays off, as we have it.
}

// The server's answer to a setting: the command plus 100, then the value it took, highest byte first.
void ComPortControl::Session::subnegotiation(std::span<const std::uint8_t> content) {
    if (content.size() < 2) return;
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        if (content[0] != kSettings[i].command + kServerReplyOffset) continue;
        std::uint32_t value = 0;
        for (std::uint8_t b : content.subspan(1)) value = (value << 8) | b;
        answers[i] = value;
    }
}

ComPortControl::ComPortControl() : session_(std::make_unique<Session>()) {
    Session::Sending to(*session_, session_->greeting);
    telnet_negotiate(session_->telnet, TELNET_WILL, kComPortOption);
    telnet_negotiate(session_->telnet, TELNET_WILL, kBinary);
    telnet_negotiate(session_->telnet, TELNET_DO, kBinary);
}

ComPortControl::~ComPortControl() = default;
ComPortControl::ComPortControl(ComPortControl&&) noexcept = default;
ComPortControl& ComPortControl::operator=(ComPortControl&&) noexcept = default;

const std::vector<std::uint8_t>& ComPortControl::greeting() const {
    return session_->greeting;
}

std::vector<std::uint8_t> ComPortControl::settingsRequest() {
    std::vector<std::uint8_t> out;
    Session::Sending to(*session_, out);
    const std::uint8_t baud[] = {kSetBaudRate, static_cast<std::uint8_t>(kBoardBaudRate >> 24),
                                 static_cast<std::uint8_t>(kBoardBaudRate >> 16),
                                 static_cast<std::uint8_t>(kBoardBaudRate >> 8),
                                 static_cast<std::uint8_t>(kBoardBaudRate)};
    const std::uint8_t dataSize[] = {kSetDataSize, kBoardDataSize};
    const std::uint8_t parity[] = {kSetParity, kParityOdd};
    const std::uint8_t stopSize[] = {kSetStopSize, kOneStopBit};
    telnet_subnegotiation(session_->telnet, kComPortOption, chars(baud), sizeof baud);
    telnet_subnegotiation(session_->telnet, kComPortOption, chars(dataSize), sizeof dataSize);
    telnet_subnegotiation(session_->telnet, kComPortOption, chars(parity), sizeof parity);
    telnet_subnegotiation(session_->telnet, kComPortOption, chars(stopSize), sizeof stopSize);
    return out;
}

void ComPortControl::appendData(std::uint8_t byte, std::vector<std::uint8_t>& out) {
    Session::Sending to(*session_, out);
    telnet_send(session_->telnet, chars(&byte), 1);
}

void ComPortControl::receive(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& replies) {
    if (session_->unreadable || bytes.empty()) return;
    Session::Sending to(*session_, replies);
    telnet_recv(session_->telnet, chars(bytes.data()), bytes.size());
}

bool ComPortControl::comPortRefused() const {
    return session_->comPortRefused;
}

bool ComPortControl::settingsAnswered() const {
    for (const auto& a : session_->answers)
        if (!a) return false;
    return true;
}

std::optional<std::string> ComPortControl::refusedSetting() const {
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        const auto& answer = session_->answers[i];
        if (!answer || *answer == kSettings[i].wanted) continue;
        return text::utf8ToCp852(kSettings[i].name) + " " + std::to_string(*answer) + " zamiast " +
               std::to_string(kSettings[i].wanted);
    }
    return std::nullopt;
}

}  // namespace sys
