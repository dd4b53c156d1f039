#include "sys/port/network_port.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "text/cp852.h"

namespace sys {

namespace {

using namespace text::literals;
using Steady = std::chrono::steady_clock;

// A board takes 60 bytes a second; a large send buffer would only hide a server that stopped reading.
constexpr int kSendBuffer = 4096;

int millisecondsLeft(Steady::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

Error lost() {
    return Error{ECONNRESET, std::string("połączenie zerwane przez drugą stronę"_cp)};
}

// A lookup that runs in the resolver's own thread, so a slow name server cannot hold the sending past its
// deadline. Left unfinished, the request stays with that thread: it is given up, not freed under it.
struct Lookup {
    std::string host;
    std::string service;
    addrinfo hints{};
    gaicb request{};
};

struct AddressList {
    addrinfo* first = nullptr;
    ~AddressList() {
        if (first) ::freeaddrinfo(first);
    }
};

Result<int> lookUp(const NetworkAddress& address, Steady::time_point deadline, AddressList& found) {
    auto lookup = std::make_unique<Lookup>();
    lookup->host = address.host;
    lookup->service = std::to_string(address.port);
    lookup->hints.ai_family = AF_UNSPEC;
    lookup->hints.ai_socktype = SOCK_STREAM;
    lookup->hints.ai_flags = AI_NUMERICSERV;
    lookup->request.ar_name = lookup->host.c_str();
    lookup->request.ar_service = lookup->service.c_str();
    lookup->request.ar_request = &lookup->hints;
    gaicb* list[] = {&lookup->request};
    if (::getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0)
        return Error{EAGAIN, std::string("nie można szukać adresu "_cp) + address.host};
    for (;;) {
        const int left = millisecondsLeft(deadline);
        timespec wait{left / 1000, static_cast<long>(left % 1000) * 1'000'000L};
        const int r = ::gai_suspend(list, 1, &wait);
        if (r == EAI_INTR) continue;
        if (r == 0 || r == EAI_ALLDONE) break;
        // Out of time.
        if (::gai_cancel(&lookup->request) != EAI_CANCELED && ::gai_error(&lookup->request) == EAI_INPROGRESS)
            (void)lookup.release();
        return Error{ETIMEDOUT, std::string("nie znaleziono w porę adresu "_cp) + address.host};
    }
    const int status = ::gai_error(&lookup->request);
    if (status != 0)
        return Error{EHOSTUNREACH, std::string("nie znaleziono adresu "_cp) + address.host + " (" +
                                       ::gai_strerror(status) + ")"};
    found.first = lookup->request.ar_result;
    return 0;
}

// Connects a non-blocking socket to one address by the deadline.
Result<int> connectTo(const addrinfo& a, Steady::time_point deadline) {
    int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0) return errorFromErrno(errno);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer);
    int code = 0;
    if (::connect(fd, a.ai_addr, a.ai_addrlen) != 0) {
        code = errno;
        if (code == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int ready = 0;
            do ready = ::poll(&p, 1, millisecondsLeft(deadline));
            while (ready < 0 && errno == EINTR);
            if (ready == 0) {
                code = ETIMEDOUT;
            } else {
                socklen_t size = sizeof code;
                if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &size) != 0) code = errno;
            }
        }
    }
    if (code != 0) {
        ::close(fd);
        return errorFromErrno(code);
    }
    return fd;
}

}  // namespace

NetworkPort::~NetworkPort() {
    hangUp();
}

std::string NetworkPort::lockFileName() const {
    return "LCK.." + address_.hostAndPort();
}

Result<PortLock> NetworkPort::lock() {
    return acquireNamedPortLock(lockFileName());
}

Status NetworkPort::open() {
    close();
    // What the server said since is read now; an end or a reset of the connection shows here.
    if (fd_ >= 0 && !readAvailable()) hangUp();
    if (fd_ < 0) {
        const auto deadline = Steady::now() + kConnectTimeout;
        if (Status s = connectBy(deadline); !s) return s;
        control_ = ComPortControl{};
        configured_ = false;
        if (telnet()) {
            pending_ = control_.greeting();
            if (Status s = flush(deadline); !s) {
                hangUp();
                return s;
            }
        }
    }
    frameOpen_ = true;
    return {};
}

Status NetworkPort::connectBy(Deadline deadline) {
    AddressList found;
    auto looked = lookUp(address_, deadline, found);
    if (!looked) return looked.error();
    Error last = errorFromErrno(EHOSTUNREACH);
    for (const addrinfo* a = found.first; a; a = a->ai_next) {
        auto fd = connectTo(*a, deadline);
        if (fd) {
            fd_ = *fd;
            return {};
        }
        last = fd.error();
        if (Steady::now() >= deadline) break;
    }
    return last;
}

Status NetworkPort::configure() {
    if (!frameOpen_) return errorFromErrno(EBADF);
    if (!telnet() || configured_) return {};
    Status s = negotiate();
    // A server that refuses the line, or fails to answer, is asked again on a connection of its own.
    if (s)
        configured_ = true;
    else
        hangUp();
    return s;
}

Status NetworkPort::negotiate() {
    const auto deadline = Steady::now() + kSettingsTimeout;
    const std::vector<std::uint8_t> request = control_.settingsRequest();
    pending_.insert(pending_.end(), request.begin(), request.end());
    if (Status s = flush(deadline); !s) return s;
    while (!control_.settingsAnswered() && !control_.comPortRefused()) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, millisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return errorFromErrno(errno);
        if (ready == 0)
            return Error{ETIMEDOUT, std::string("serwer nie odpowiedział na ustawienia portu (RFC 2217)"_cp)};
        if (Status s = readAvailable(); !s) return s;
        if (!pending_.empty())
            if (Status s = flush(deadline); !s) return s;
    }
    if (control_.comPortRefused())
        return Error{EPROTO, std::string("serwer nie pozwala ustawić portu (odmówił RFC 2217)"_cp)};
    if (auto refused = control_.refusedSetting())
        return Error{EINVAL, std::string("serwer odrzucił ustawienie portu: "_cp) + *refused};
    return {};
}

Status NetworkPort::writeByte(std::uint8_t byte, std::chrono::milliseconds timeout) {
    if (!frameOpen_) return errorFromErrno(EBADF);
    const auto deadline = Steady::now() + timeout;
    if (Status s = readAvailable(); !s) {
        hangUp();
        return s;
    }
    if (telnet())
        control_.appendData(byte, pending_);
    else
        pending_.push_back(byte);
    Status s = flush(deadline);
    // The rest of the frame is dropped; what the server got of it is unknown, so the next frame starts
    // on a connection of its own.
    if (!s) hangUp();
    return s;
}

Status NetworkPort::flush(Deadline deadline) {
    while (!pending_.empty()) {
        pollfd p{fd_, POLLOUT | POLLIN, 0};
        const int ready = ::poll(&p, 1, millisecondsLeft(deadline));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return errorFromErrno(errno);
        }
        if (ready == 0) return errorFromErrno(ETIMEDOUT);
        if ((p.revents & POLLIN) != 0)
            if (Status s = readAvailable(); !s) return s;
        if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return lost();
        if ((p.revents & POLLOUT) == 0) continue;
        const ssize_t n = ::send(fd_, pending_.data(), pending_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            pending_.erase(pending_.begin(), pending_.begin() + n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            const int code = errno;
            return code == EPIPE || code == ECONNRESET ? lost() : errorFromErrno(code);
        }
    }
    return {};
}

// The server's bytes: over RFC 2217 its answers, otherwise whatever it sends, dropped. Read as they come,
// so they never pile up unread (a socket closed with unread bytes is reset, and the last ones lost).
Status NetworkPort::readAvailable() {
    std::array<std::uint8_t, 512> buf{};
    for (;;) {
        const ssize_t n = ::recv(fd_, buf.data(), buf.size(), MSG_DONTWAIT);
        if (n > 0) {
            if (telnet()) control_.receive(std::span(buf.data(), static_cast<std::size_t>(n)), pending_);
            continue;
        }
        if (n == 0) return lost();
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
        return errno == ECONNRESET ? lost() : errorFromErrno(errno);
    }
}

void NetworkPort::close() {
    frameOpen_ = false;
}

void NetworkPort::hangUp() {
    frameOpen_ = false;
    configured_ = false;
    if (fd_ < 0) return;
    pending_.clear();
    // The bytes written go out before the end of the connection; waiting for the server to end its side
    // too means it has read them all.
    ::shutdown(fd_, SHUT_WR);
    const auto deadline = Steady::now() + kCloseTimeout;
    std::array<std::uint8_t, 512> buf{};
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, millisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = ::recv(fd_, buf.data(), buf.size(), MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
    }
    ::close(fd_);
    fd_ = -1;
}

}  // namespace sys
