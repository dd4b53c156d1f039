#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "sys/result.h"

struct termios;

namespace sys {

// Turns t into the board's line settings: 600 baud, 8 data bits, odd parity, 1 stop bit, raw bytes both ways,
// the modem lines ignored (CLOCAL) and left as they are when the port is closed (no HUPCL), no hardware or
// software flow control. Pure, so the settings can be checked where a device would not keep them (a pty drops
// PARENB).
void makeLineSettings(termios& t);

// A serial port that takes one byte at a time. The program uses TermiosSerialPort; tests use fakes.
class SerialPort {
  public:
    virtual ~SerialPort() = default;
    // Opens the device and applies the line settings; closes whatever was open before.
    virtual Status open(const std::string& device) = 0;
    // Writes one byte, waiting at most timeout for the port to take it. False on a time-out or an error,
    // and when the port is not open.
    virtual bool writeByte(std::uint8_t byte, std::chrono::milliseconds timeout) = 0;
    virtual void close() = 0;
};

class TermiosSerialPort final : public SerialPort {
  public:
    TermiosSerialPort() = default;
    ~TermiosSerialPort() override;
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    Status open(const std::string& device) override;
    bool writeByte(std::uint8_t byte, std::chrono::milliseconds timeout) override;
    void close() override;

  private:
    int fd_ = -1;
};

// The devices behind the port numbers: 0 = COM1 (/dev/ttyS0), 1 = COM2 (/dev/ttyS1), unless the settings
// name others. A port number without a device gives an empty path, which no open accepts.
inline constexpr int kSerialPortCount = 2;
inline constexpr const char* kDefaultCom1Device = "/dev/ttyS0";
inline constexpr const char* kDefaultCom2Device = "/dev/ttyS1";
const std::string& serialDevice(int port);
void setSerialDevice(int port, std::string device);
void resetSerialDevices();  // back to the defaults
// Replaces the defaults themselves; test programs point them where no device can be.
void setDefaultSerialDevices(std::string com1, std::string com2);

}  // namespace sys
