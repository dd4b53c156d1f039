#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "sys/port/port.h"

struct termios;

namespace sys {

// Turns t into the board's line settings: 600 baud, 8 data bits, odd parity, 1 stop bit, raw bytes both ways,
// the modem lines ignored (CLOCAL) and left as they are when the port is closed (no HUPCL), no hardware or
// software flow control. Pure, so the settings can be checked where a device would not keep them (a pty drops
// PARENB).
void makeLineSettings(termios& t);

// A local serial device (a PC port, a USB adapter, a pseudo-terminal) through POSIX termios.
class TtyPort final : public Port {
  public:
    explicit TtyPort(std::string device) : device_(std::move(device)) {}
    ~TtyPort() override;
    TtyPort(const TtyPort&) = delete;
    TtyPort& operator=(const TtyPort&) = delete;

    std::string name() const override { return device_; }
    // The lock file of serial programs and flock on the device.
    Result<PortLock> lock() override;
    Status open() override;
    Status configure() override;
    Status writeByte(std::uint8_t byte, std::chrono::milliseconds timeout) override;
    Status close() override;

  private:
    std::string device_;
    int fd_ = -1;
};

}  // namespace sys
