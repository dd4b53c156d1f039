#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shared/program_state.h"
#include "sys/port/port.h"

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

// Opens and configures the port anew for a frame. A port that cannot be opened or set makes every
// following byte a time-out.
void InitDisplayPort(sys::Port& port);
// Writes one byte and stores its status in LineStatus.
void SendDisplayByte(sys::Port& port, std::uint8_t byte);
// Sends one frame, the port initialised anew for it, and closes the port after it. kFrameSent, or
// kFrameFailed when the port did not take the first byte (then nothing more is written) or a later one
// (then the rest of the frame is dropped instead of waiting out a time-out for every byte), or when closing
// the port tells that the bytes did not get through; then LineStatus is the time-out status too.
std::uint8_t SendDisplayFrame(std::uint8_t lineNumber, sys::Port& port, std::string_view text);

// Zeroes LineStatus, as at program start (for tests).
void resetLink();

}  // namespace display
