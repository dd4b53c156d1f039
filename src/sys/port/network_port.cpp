#include "sys/port/network_port.h"

#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "text/cp852.h"

namespace sys {

namespace {

using namespace text::literals;

// Why a name was not found, in the program's words rather than the resolver's English ones (code page
// 852).
std::string lookupFailure(int status) {
    switch (status) {
        case EAI_NONAME:
#ifdef EAI_NODATA
        case EAI_NODATA:
#endif
            return std::string("nie ma takiej nazwy w sieci"_cp);
        case EAI_AGAIN:
            return std::string("serwer nazw chwilowo nie odpowiada"_cp);
        case EAI_FAIL:
            return std::string("błąd serwera nazw"_cp);
        case EAI_SERVICE:
            return std::string("nieznany port"_cp);
        case EAI_MEMORY:
            return describeErrno(ENOMEM);
        case EAI_SYSTEM:
            return describeErrno(errno);
        default:
            return std::string("błąd wyszukiwania adresu nr "_cp) + std::to_string(status);
    }
}

using Steady = std::chrono::steady_clock;

// A board takes 60 bytes a second; a large send buffer would only hide a server that stopped reading.
constexpr int kSendBuffer = 4096;

int millisecondsLeft(Steady::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

// How often the wait for the server's acknowledgements looks at the send queue (SIOCOUTQ) again: poll
// gives no event when the queue shrinks.
constexpr int kAcknowledgementLookMs = 10;

// ECONNRESET for a reset, EPIPE for a connection the server ended in order.
Error lost(int code = ECONNRESET) {
    return Error{code, std::string("połączenie zerwane przez drugą stronę"_cp)};
}

// A name lookup by getaddrinfo_a, which runs on glibc's resolver thread, so a slow name server cannot
// hold the sending past its deadline. A request that could not be cancelled is still that thread's: it
// is leaked (released), not freed under it.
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

// An address written as numbers needs no name server: read it at once, without the resolver's thread.
bool readNumericAddress(const NetworkAddress& address, AddressList& found) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    const std::string service = std::to_string(address.port);
    return ::getaddrinfo(address.host.c_str(), service.c_str(), &hints, &found.first) == 0;
}

Result<int> lookUp(const NetworkAddress& address, Steady::time_point deadline, AddressList& found) {
    if (readNumericAddress(address, found)) return 0;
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
        // glibc's gai_suspend can come back with 0 before the request is done (its wake-up is shared by
        // all requests), so only the request's own status says it is finished.
        if (::gai_error(&lookup->request) != EAI_INPROGRESS) break;
        if (r == EAI_INTR || ((r == 0 || r == EAI_ALLDONE) && left > 0)) continue;
        // Out of time.
        if (::gai_cancel(&lookup->request) != EAI_CANCELED && ::gai_error(&lookup->request) == EAI_INPROGRESS)
            (void)lookup.release();
        return Error{ETIMEDOUT, std::string("nie znaleziono w porę adresu "_cp) + address.host};
    }
    const int status = ::gai_error(&lookup->request);
    if (status != 0)
        return Error{EHOSTUNREACH, std::string("nie znaleziono adresu "_cp) + address.host + " (" +
                                       lookupFailure(status) + ")"};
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
    (void)hangUp();
}

std::string NetworkPort::lockFileName() const {
    if (fd_ < 0 || connectedTo_.empty()) return {};
    NetworkAddress reached = address_;
    reached.host = connectedTo_;
    return "LCK.." + reached.hostAndPort();
}

Result<PortLock> NetworkPort::lock() {
    standing();
    if (Status s = connected(); !s) return s.error();
    const std::string name = lockFileName();
    if (name.empty()) {
        const Error why = errorFromErrno(ENOTCONN);
        drop();
        return why;
    }
    auto taken = acquireNamedPortLock(name);
    // Another sender has the board: this connection wrote nothing and goes.
    if (!taken) drop();
    return taken;
}

Status NetworkPort::connected() {
    if (fd_ >= 0) return {};
    unreachable_ = false;
    const auto deadline = Steady::now() + kConnectTimeout;
    if (Status s = connectBy(deadline); !s) {
        unreachable_ = true;
        return s;
    }
    return {};
}

// Reads what the server sent since the last frame; its end or reset of the connection shows here. An
// orderly end (EPIPE) means it had read everything before; a reset means the last bytes may be lost,
// which the next close reports.
void NetworkPort::standing() {
    if (fd_ < 0) return;
    if (Status s = readAvailable(); !s) {
        if (s.error().code != EPIPE) lostSince_ = true;
        drop();
    }
}

Status NetworkPort::open() {
    (void)close();
    standing();
    if (Status s = connected(); !s) return s;
    if (telnet() && !greeted_) {
        pending_ = control_.greeting();
        if (Status s = flush(Steady::now() + kConnectTimeout); !s) {
            drop();
            return s;
        }
        greeted_ = true;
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
            // The numeric address from the lookup, not from getpeername: a socket the server has reset
            // already has no peer, and the lock must still be named as for every spelling of the host.
            std::array<char, NI_MAXHOST> host{};
            connectedTo_.clear();
            if (::getnameinfo(a->ai_addr, a->ai_addrlen, host.data(), host.size(), nullptr, 0,
                              NI_NUMERICHOST) == 0)
                connectedTo_ = host.data();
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
        drop();
    return s;
}

// One deadline for the whole exchange, however much else the server sends meanwhile.
Status NetworkPort::negotiate() {
    const auto deadline = Steady::now() + kSettingsTimeout;
    const std::vector<std::uint8_t> request = control_.settingsRequest();
    pending_.insert(pending_.end(), request.begin(), request.end());
    if (Status s = flush(deadline); !s) return s;
    while (!control_.settingsAnswered() && !control_.comPortRefused()) {
        if (Steady::now() >= deadline) {
            // A server that has not answered by now is no board's server (or is flooding the line):
            // another connection would only cost the next frame the same wait.
            unreachable_ = true;
            return Error{ETIMEDOUT, std::string("serwer nie odpowiedział na ustawienia portu (RFC 2217)"_cp)};
        }
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, millisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return errorFromErrno(errno);
        if (ready == 0) continue;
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
    byteTimeout_ = timeout;
    const auto deadline = Steady::now() + timeout;
    // What the server sent meanwhile (or its end of the connection) is read by the flush, as it waits for
    // room for the byte.
    if (telnet())
        control_.appendData(byte, pending_);
    else
        pending_.push_back(byte);
    Status s = flush(deadline);
    // The rest of the frame is dropped; what the server got of it is unknown, so the next frame starts
    // on a connection of its own.
    if (!s) drop();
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
// so they never pile up unread (a socket closed with unread bytes is reset, and the last ones lost), but
// at most kMaxReadAtOnce at a time, and a server whose answers pile up past kMaxPendingAnswers is faulty.
Status NetworkPort::readAvailable() {
    std::array<std::uint8_t, 512> buf{};
    for (std::size_t read = 0; read < kMaxReadAtOnce;) {
        const ssize_t n = ::recv(fd_, buf.data(), buf.size(), MSG_DONTWAIT);
        if (n > 0) {
            read += static_cast<std::size_t>(n);
            if (!telnet()) continue;
            control_.receive(std::span(buf.data(), static_cast<std::size_t>(n)), pending_);
            if (pending_.size() > kMaxPendingAnswers) {
                unreachable_ = true;
                return Error{EPROTO, std::string("serwer zasypuje połączenie poleceniami Telnetu"_cp)};
            }
            continue;
        }
        if (n == 0) return lost(EPIPE);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
        return errno == ECONNRESET ? lost() : errorFromErrno(errno);
    }
    return {};
}

// The send queue holds what the server has not acknowledged yet. It must empty, each byte of it within
// the frame's time limit for a byte; meanwhile the server's bytes are read, and a reset shows. A server
// that ended the connection in order had read everything that came before: what it acknowledges still
// counts, and the next frame connects anew.
Status NetworkPort::drain() {
    int last = -1;
    bool ended = false;
    auto deadline = Steady::now() + byteTimeout_;
    for (;;) {
        if (Status s = readAvailable(); !s) {
            if (s.error().code != EPIPE) return s;
            ended = true;
        }
        if (!ended && !pending_.empty())
            if (Status s = flush(deadline); !s) return s;
        int queued = 0;
        if (::ioctl(fd_, SIOCOUTQ, &queued) != 0) return errorFromErrno(errno);
        if (queued == 0) break;
        const auto now = Steady::now();
        if (last < 0 || queued < last) {
            last = queued;
            deadline = now + byteTimeout_;
        } else if (now >= deadline) {
            return Error{ETIMEDOUT, std::string("serwer nie potwierdził w porę odbioru ramki"_cp)};
        }
        pollfd p{fd_, static_cast<short>(ended ? 0 : POLLIN), 0};
        if (::poll(&p, 1, std::min(kAcknowledgementLookMs, millisecondsLeft(deadline))) < 0 && errno != EINTR)
            return errorFromErrno(errno);
    }
    if (ended) drop();
    return {};
}

Status NetworkPort::close() {
    if (!frameOpen_) return {};
    frameOpen_ = false;
    Status s = drain();
    const bool lostBefore = std::exchange(lostSince_, false);
    if (!s) {
        drop();
        return s;
    }
    if (lostBefore) return lost();
    return {};
}

void NetworkPort::drop() {
    frameOpen_ = false;
    configured_ = false;
    greeted_ = false;
    control_ = ComPortControl{};
    pending_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

Status NetworkPort::hangUp() {
    Status result;
    if (std::exchange(lostSince_, false)) result = lost();
    if (fd_ < 0) return result;
    // The bytes written go out before the end of the connection; waiting for the server to end its side
    // too means it has read them all. A reset instead means it threw them away.
    ::shutdown(fd_, SHUT_WR);
    const auto deadline = Steady::now() + kCloseTimeout;
    std::array<std::uint8_t, 512> buf{};
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, millisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        // A server that keeps its side open has acknowledged everything (the frames' closes waited for
        // that): nothing more to learn.
        if (ready <= 0) break;
        const ssize_t n = ::recv(fd_, buf.data(), buf.size(), MSG_DONTWAIT);
        if (n == 0) break;
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            if (result) result = errno == ECONNRESET ? lost() : errorFromErrno(errno);
            break;
        }
    }
    drop();
    return result;
}

}  // namespace sys
