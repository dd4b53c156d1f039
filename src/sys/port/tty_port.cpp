#include "sys/port/tty_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "text/cp852.h"
#include "text/quoted.h"

namespace sys {

using namespace text::literals;

namespace {
constexpr speed_t kLineSpeed = B600;
}  // namespace

void makeLineSettings(termios& t) {
    cfmakeraw(&t);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CS8 | PARENB | PARODD | CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, kLineSpeed);
    cfsetospeed(&t, kLineSpeed);
}

namespace {

// A pseudo-terminal does not keep PARENB, and tcsetattr fails with EINVAL when it can apply none of the
// changes asked for: so it does on a pty whose other settings are already the board's (every frame after
// the first). The line is as wanted all the same.
bool alreadyInEffect(int fd, const termios& want) {
    termios have{};
    if (tcgetattr(fd, &have) != 0) return false;
    const auto cflagMask = static_cast<tcflag_t>(~PARENB);
    return have.c_iflag == want.c_iflag && have.c_oflag == want.c_oflag && have.c_lflag == want.c_lflag &&
           (have.c_cflag & cflagMask) == (want.c_cflag & cflagMask) &&
           cfgetospeed(&have) == cfgetospeed(&want) && cfgetispeed(&have) == cfgetispeed(&want) &&
           have.c_cc[VMIN] == want.c_cc[VMIN] && have.c_cc[VTIME] == want.c_cc[VTIME];
}

constexpr std::string_view kNoSuchDevice = "nie ma takiego urządzenia: "_cp;

Error timedOut() {
    return errorFromErrno(ETIMEDOUT);
}

}  // namespace

TtyPort::~TtyPort() {
    (void)close();
}

Result<PortLock> TtyPort::lock() {
    return acquirePortLock(device_);
}

Status TtyPort::open() {
    (void)close();
    // No controlling terminal, and no waiting for a carrier while opening. The descriptor stays
    // non-blocking: writeByte waits with poll, so a stuck port never blocks past its time-out.
    int fd = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        // The device the settings name is not there (an adapter unplugged, a wrong name).
        if (code == ENOENT || code == ENODEV || code == ENXIO)
            return Error{code, std::string(kNoSuchDevice) + text::quoted(device_, text::Encoding::Cp852)};
        return errorFromErrno(code);
    }
    fd_ = fd;
    return {};
}

Status TtyPort::configure() {
    if (fd_ < 0) return errorFromErrno(EBADF);
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return errorFromErrno(errno);
    makeLineSettings(t);
    if (tcsetattr(fd_, TCSANOW, &t) != 0) {
        int code = errno;
        if (code != EINVAL || !alreadyInEffect(fd_, t)) return errorFromErrno(code);
    }
    return {};
}

Status TtyPort::writeByte(std::uint8_t byte, std::chrono::milliseconds timeout) {
    if (fd_ < 0) return errorFromErrno(EBADF);
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
        if (left.count() < 0) left = std::chrono::milliseconds(0);
        pollfd p{fd_, POLLOUT, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return errorFromErrno(errno);
        }
        if (ready == 0) return timedOut();
        if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return errorFromErrno(EIO);
        ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) return {};
        if (n < 0 && errno != EAGAIN && errno != EINTR) return errorFromErrno(errno);
        if (Steady::now() >= deadline) return timedOut();
    }
}

Status TtyPort::close() {
    if (fd_ < 0) return {};
    // The bytes went into the device; a failed close of a serial device says nothing more about them.
    (void)::close(fd_);
    fd_ = -1;
    return {};
}

}  // namespace sys
