/*
 * Listens on a loopback TCP port and turns what a client sends into plain bytes for the caller.
 * After listen() has succeeded, the caller repeats read(), which polls both sockets, serves the
 * current client and then accepts a new one. In Rfc2217 mode the received bytes pass through
 * libtelnet, whose events come back through event() to take(); that appends data to the caller's
 * vector, collects replies and records line settings.
 */
#include "board/network_input.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
// libtelnet.h needs size_t declared before it.
#include <libtelnet.h>

#include <new>

#include "sys/port/com_port_control.h"

namespace board {

namespace {

using namespace sys::telnet;

// Longest subnegotiation used, counting its option byte.
constexpr std::size_t kMaxSubnegotiation = 64;

// As a device server: the COM port option and binary transmission from the client, binary transmission
// to it; every other option refused.
constexpr telnet_telopt_t kServerOptions[] = {
    {kComPortOption, TELNET_WONT, TELNET_DO},
    {kBinary, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

// Takes the parity number as sent by the client, so values outside 1 to 5 can arrive and give '?'.
char parityLetter(int parity) {
    switch (parity) {
        case 1:
            return 'N';
        case 2:
            return 'O';
        case 3:
            return 'E';
        case 4:
            return 'M';
        case 5:
            return 'S';
        default:
            return '?';
    }
}

}  // namespace

NetworkInput::~NetworkInput() {
    drop();
    if (listener_ >= 0) ::close(listener_);
}

sys::Status NetworkInput::listen(std::uint16_t port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return sys::errorFromErrno(errno);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 4) != 0)
        return sys::errorFromErrno(errno);
    // With port 0 the system picks the number at bind, so the real one is read back for address().
    socklen_t size = sizeof a;
    if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
        return sys::errorFromErrno(errno);
    port_ = ntohs(a.sin_port);
    return {};
}

std::string NetworkInput::address() const {
    return std::string(mode_ == Mode::Rfc2217 ? "rfc2217" : "tcp") + "://127.0.0.1:" + std::to_string(port_);
}

void NetworkInput::TelnetFree::operator()(telnet_t* t) const {
    telnet_free(t);
}

// Works with no client too, and leaves the listener open so that another client can connect.
void NetworkInput::drop() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
    telnet_.reset();
    unreadable_ = false;
}

sys::Result<std::vector<std::uint8_t>> NetworkInput::read(int timeoutMs) {
    std::vector<std::uint8_t> data;
    pollfd p[2] = {{listener_, POLLIN, 0}, {client_, POLLIN, 0}};
    const int ready = ::poll(p, client_ >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0) {
        // A signal during the wait looks like a quiet timeout to the caller.
        if (errno == EINTR) return data;
        return sys::errorFromErrno(errno);
    }
    if (ready == 0) return data;
    if (client_ >= 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        std::uint8_t buf[512];
        const ssize_t n = ::read(client_, buf, sizeof buf);
        // End of stream (0) and a read error (-1) both end the connection, and the caller just
        // gets no bytes.
        if (n <= 0) {
            drop();
        } else if (mode_ == Mode::Rfc2217) {
            // Points at a local vector, so it is set only while telnet_recv runs its callbacks and
            // cleared straight after.
            data_ = &data;
            telnet_recv(telnet_.get(), reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
            data_ = nullptr;
            if (!replies_.empty()) (void)::send(client_, replies_.data(), replies_.size(), MSG_NOSIGNAL);
            replies_.clear();
            // Dropping frees the telnet session, so it waits until telnet_recv has returned;
            // take() only sets the flag.
            if (unreadable_) drop();
        } else {
            data.assign(buf, buf + n);
        }
    }
    // Comes after the client's turn, so bytes already read from the old client are still returned
    // when a new one replaces it.
    if ((p[0].revents & POLLIN) != 0) {
        const int accepted = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted >= 0) {
            // One client at a time, as a device server with one serial port: the newest wins.
            drop();
            client_ = accepted;
            if (mode_ == Mode::Rfc2217) {
                // A fresh session per connection keeps negotiated options from carrying over; this
                // comes back as self in event().
                telnet_.reset(telnet_init(kServerOptions, &NetworkInput::event, 0, this));
                if (!telnet_) throw std::bad_alloc();
            }
        }
    }
    return data;
}

void NetworkInput::event(telnet_t*, telnet_event_t* ev, void* self) {
    static_cast<NetworkInput*>(self)->take(*ev);
}

void NetworkInput::take(const telnet_event_t& ev) {
    // Once the stream can't be decoded, the rest of the buffer is discarded.
    if (unreadable_) return;
    switch (ev.type) {
        case TELNET_EV_DATA:
            if (data_) data_->insert(data_->end(), ev.data.buffer, ev.data.buffer + ev.data.size);
            break;
        case TELNET_EV_SEND:
            replies_.insert(replies_.end(), ev.data.buffer, ev.data.buffer + ev.data.size);
            break;
        case TELNET_EV_SUBNEGOTIATION:
            // The size excludes the option byte, hence the limit less one.
            if (ev.sub.telopt == kComPortOption)
                subnegotiation(reinterpret_cast<const std::uint8_t*>(ev.sub.buffer),
                               std::min(ev.sub.size, kMaxSubnegotiation - 1));
            break;
        case TELNET_EV_COMPRESS:
            if (ev.compress.state != 0) unreadable_ = true;
            break;
        case TELNET_EV_ERROR:
            unreadable_ = true;
            break;
        default:
            // Option answers are libtelnet's, after the table; other commands carry nothing for the board.
            break;
    }
}

// Every setting is taken as asked and answered with its value, as RFC 2217 wants.
void NetworkInput::subnegotiation(const std::uint8_t* content, std::size_t size) {
    // A command byte without a value is ignored.
    if (size < 2) return;
    const std::uint8_t command = content[0];
    std::uint32_t value = 0;
    // The value is big-endian: 00 00 25 80 gives 0x25 * 256 + 0x80 = 9600.
    for (std::size_t k = 1; k < size; ++k) value = (value << 8) | content[k];
    if (command == kSetBaudRate) baud_ = value;
    if (command == kSetDataSize) dataSize_ = static_cast<int>(value);
    if (command == kSetParity) parity_ = static_cast<int>(value);
    if (command == kSetStopSize) stopSize_ = static_cast<int>(value);
    // Other commands get no reply and leave the settings text alone.
    if (command < kSetBaudRate || command > kSetStopSize) return;
    std::vector<std::uint8_t> reply(content, content + size);
    reply[0] = static_cast<std::uint8_t>(command + kServerReplyOffset);
    // Calls back into take() with a send event, so the answer lands in replies_ and read() sends
    // it.
    telnet_subnegotiation(telnet_.get(), kComPortOption, reinterpret_cast<const char*>(reply.data()),
                          reply.size());
    // Settings not yet received show as 0 or '?': a first request for 600 baud gives "600 0?0",
    // and after 8, 2 and 1 it reads "600 8O1".
    settings_ = std::to_string(baud_) + " " + std::to_string(dataSize_) + parityLetter(parity_) +
                std::to_string(stopSize_);
}

}  // namespace board
