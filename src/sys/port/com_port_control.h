#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sys {

// The client's side of Telnet with the COM port control option (RFC 2217), without the socket: what to
// send, and what the server's bytes mean (the Telnet layer is libtelnet's). The board's line is asked for
// as 600 baud, 8 data bits, odd parity, 1 stop bit; options the server offers or asks for unasked are
// refused, each once per connection.
// The protocol's numbers, for whoever writes or reads its bytes.
namespace telnet {
inline constexpr std::uint8_t kIac = 255;
inline constexpr std::uint8_t kDont = 254;
inline constexpr std::uint8_t kDo = 253;
inline constexpr std::uint8_t kWont = 252;
inline constexpr std::uint8_t kWill = 251;
inline constexpr std::uint8_t kSb = 250;
inline constexpr std::uint8_t kSe = 240;
inline constexpr std::uint8_t kBinary = 0;
inline constexpr std::uint8_t kComPortOption = 44;
// Client-to-server subnegotiation commands; the server answers each with the command plus 100.
inline constexpr std::uint8_t kSetBaudRate = 1;
inline constexpr std::uint8_t kSetDataSize = 2;
inline constexpr std::uint8_t kSetParity = 3;
inline constexpr std::uint8_t kSetStopSize = 4;
inline constexpr std::uint8_t kServerReplyOffset = 100;
inline constexpr std::uint32_t kBoardBaudRate = 600;
inline constexpr std::uint8_t kBoardDataSize = 8;
inline constexpr std::uint8_t kParityOdd = 2;
inline constexpr std::uint8_t kOneStopBit = 1;
}  // namespace telnet

class ComPortControl {
  public:
    // A session just opened: the greeting is ready to go.
    ComPortControl();
    ~ComPortControl();
    ComPortControl(ComPortControl&&) noexcept;
    ComPortControl& operator=(ComPortControl&&) noexcept;

    // Offered right after connecting: the COM port option and binary transmission both ways, so every
    // byte of a frame passes unchanged.
    const std::vector<std::uint8_t>& greeting() const;
    // The four settings of the board's line.
    std::vector<std::uint8_t> settingsRequest();
    // A data byte as it goes on the connection: 255 doubled.
    void appendData(std::uint8_t byte, std::vector<std::uint8_t>& out);

    // Takes what the server sent and appends the answers the protocol needs to replies. Data bytes from the
    // server (the board sends none the program reads) are dropped.
    void receive(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& replies);

    // The server refused the COM port option (DONT): it cannot set the line.
    bool comPortRefused() const;
    // Every setting has been answered.
    bool settingsAnswered() const;
    // The first setting the server answered with a value other than the one asked for, as a reason
    // ("prędkość 9600 zamiast 600"), in code page 852; none while all answers agree.
    std::optional<std::string> refusedSetting() const;

  private:
    // The connection's Telnet parser and what the server said, where the parser's callbacks find them.
    struct Session;
    std::unique_ptr<Session> session_;
};

}  // namespace sys
