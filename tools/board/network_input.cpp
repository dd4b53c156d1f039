#include "board/network_input.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "sys/port/com_port_control.h"

namespace board {

namespace {

using namespace sys::telnet;

constexpr std::size_t kMaxSubnegotiation = 64;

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
    socklen_t size = sizeof a;
    if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
        return sys::errorFromErrno(errno);
    port_ = ntohs(a.sin_port);
    return {};
}

std::string NetworkInput::address() const {
    return std::string(mode_ == Mode::Rfc2217 ? "rfc2217" : "tcp") + "://127.0.0.1:" + std::to_string(port_);
}

void NetworkInput::drop() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
    state_ = State::Data;
}

sys::Result<std::vector<std::uint8_t>> NetworkInput::read(int timeoutMs) {
    std::vector<std::uint8_t> data;
    pollfd p[2] = {{listener_, POLLIN, 0}, {client_, POLLIN, 0}};
    const int ready = ::poll(p, client_ >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0) {
        if (errno == EINTR) return data;
        return sys::errorFromErrno(errno);
    }
    if (ready == 0) return data;
    if (client_ >= 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        std::uint8_t buf[512];
        const ssize_t n = ::read(client_, buf, sizeof buf);
        if (n <= 0) {
            drop();
        } else if (mode_ == Mode::Rfc2217) {
            telnet(buf, static_cast<std::size_t>(n), data);
        } else {
            data.assign(buf, buf + n);
        }
    }
    if ((p[0].revents & POLLIN) != 0) {
        const int accepted = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted >= 0) {
            // One client at a time, as a device server with one serial port: the newest wins.
            drop();
            client_ = accepted;
        }
    }
    return data;
}

void NetworkInput::answer(std::vector<std::uint8_t> reply) {
    if (client_ >= 0) (void)::send(client_, reply.data(), reply.size(), MSG_NOSIGNAL);
}

void NetworkInput::telnet(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& data) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = bytes[i];
        switch (state_) {
            case State::Data:
                if (b == kIac)
                    state_ = State::Iac;
                else
                    data.push_back(b);
                break;
            case State::Iac:
                if (b == kIac) {
                    data.push_back(b);
                    state_ = State::Data;
                } else if (b == kWill || b == kWont || b == kDo || b == kDont) {
                    verb_ = b;
                    state_ = State::Option;
                } else if (b == kSb) {
                    sub_.clear();
                    state_ = State::Sub;
                } else {
                    state_ = State::Data;
                }
                break;
            case State::Option: {
                const bool known = b == kComPortOption || b == kBinary;
                if (verb_ == kWill) answer({kIac, known ? kDo : kDont, b});
                if (verb_ == kDo) answer({kIac, b == kBinary ? kWill : kWont, b});
                state_ = State::Data;
                break;
            }
            case State::Sub:
                if (b == kIac)
                    state_ = State::SubIac;
                else if (sub_.size() < kMaxSubnegotiation)
                    sub_.push_back(b);
                break;
            case State::SubIac:
                if (b == kSe) {
                    subnegotiation();
                    state_ = State::Data;
                } else {
                    if (sub_.size() < kMaxSubnegotiation) sub_.push_back(b);
                    state_ = State::Sub;
                }
                break;
        }
    }
}

// Every setting is taken as asked and answered with its value, as RFC 2217 wants.
void NetworkInput::subnegotiation() {
    if (sub_.size() < 3 || sub_[0] != kComPortOption) return;
    const std::uint8_t command = sub_[1];
    std::uint32_t value = 0;
    for (std::size_t k = 2; k < sub_.size(); ++k) value = (value << 8) | sub_[k];
    if (command == kSetBaudRate) baud_ = value;
    if (command == kSetDataSize) dataSize_ = static_cast<int>(value);
    if (command == kSetParity) parity_ = static_cast<int>(value);
    if (command == kSetStopSize) stopSize_ = static_cast<int>(value);
    if (command < kSetBaudRate || command > kSetStopSize) return;
    std::vector<std::uint8_t> reply = {kIac, kSb, kComPortOption,
                                       static_cast<std::uint8_t>(command + kServerReplyOffset)};
    for (std::size_t k = 2; k < sub_.size(); ++k) sys::ComPortControl::appendData(sub_[k], reply);
    reply.insert(reply.end(), {kIac, kSe});
    answer(std::move(reply));
    settings_ = std::to_string(baud_) + " " + std::to_string(dataSize_) + parityLetter(parity_) +
                std::to_string(stopSize_);
}

}  // namespace board
