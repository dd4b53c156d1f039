#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sys/port_lock.h"
#include "sys/serial_port.h"

// The status of the last byte written to the board's port: kStatusSent or kStatusTimeOut.
extern std::uint8_t LineStatus;

namespace display {

// Line statuses, as the PC's serial service gave them: a time-out, or a byte taken with the transmitter
// registers empty.
inline constexpr std::uint8_t kStatusTimeOut = 0x80;
inline constexpr std::uint8_t kStatusSent = 0x60;

// Results of SendDisplayFrame.
inline constexpr std::uint8_t kFrameSent = 0;
inline constexpr std::uint8_t kFrameFailed = 255;

// Frame bytes: four start bytes, the line group, the line byte, the character codes, the end byte.
inline constexpr std::uint8_t kFrameStart[] = {0xFA, 0xFB, 0xFC, 0xFD};
inline constexpr std::uint8_t kGroupFirst = 0xFE;   // line numbers below 10
inline constexpr std::uint8_t kGroupSecond = 0xFF;  // line numbers from 10, sent less 50
inline constexpr std::uint8_t kFirstSecondGroupLine = 10;
inline constexpr std::uint8_t kSecondGroupOffset = 50;
inline constexpr std::uint8_t kFrameEnd = 0xEE;
// The text of a frame is a short string: at most 255 characters are looked at.
inline constexpr std::size_t kMaxFrameText = 255;

// How long one byte may wait for the port before it counts as a time-out.
inline constexpr std::chrono::milliseconds kByteTimeout{1000};

// The bytes of one frame for a line number and a code page 852 text; characters without a display code
// are left out.
std::vector<std::uint8_t> EncodeFrame(std::uint8_t lineNumber, std::string_view text);

// Opens the port's device anew with the board's line settings. A port that cannot be opened makes every
// following byte a time-out.
void InitDisplayPort(std::uint8_t port);
// Writes one byte and stores its status in LineStatus.
void SendDisplayByte(std::uint8_t port, std::uint8_t byte);
// Sends one frame, the port initialised anew for it, and closes the port after it. kFrameSent, or
// kFrameFailed when the port did not take the first byte (then nothing more is written) or a later one
// (then the rest of the frame is dropped instead of waiting out a time-out for every byte).
std::uint8_t SendDisplayFrame(std::uint8_t lineNumber, std::uint8_t port, std::string_view text);

// How the link reaches the operating system: the serial port each frame goes through and the lock of one
// sending. The program uses the real ones; tests install their own, so no device is ever touched.
class LinkSystem {
  public:
    virtual ~LinkSystem() = default;
    virtual std::unique_ptr<sys::SerialPort> makePort() = 0;
    virtual sys::Result<sys::PortLock> lockPort(const std::string& device) = 0;
};
LinkSystem& linkSystem();
// nullptr restores the real one. Closes any port left open.
void setLinkSystem(LinkSystem* replacement);

// Closes the ports left open by InitDisplayPort and zeroes LineStatus, as at program start (for tests).
void resetLink();

}  // namespace display
