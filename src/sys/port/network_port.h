#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "sys/port/com_port_control.h"
#include "sys/port/network_address.h"
#include "sys/port/port.h"

namespace sys {

// Finding and reaching the server may take this long; then the frame fails instead of the program
// hanging.
inline constexpr std::chrono::milliseconds kConnectTimeout{3000};
// How long an RFC 2217 server may take to answer the line settings.
inline constexpr std::chrono::milliseconds kSettingsTimeout{3000};
// How long closing waits for the server to take the last bytes and end its side.
inline constexpr std::chrono::milliseconds kCloseTimeout{1000};

// The most bytes of answers to the server's option requests that may wait unsent; a server that asks for
// more in one go is faulty, and its connection is dropped.
inline constexpr std::size_t kMaxPendingAnswers = 1024;
// The most bytes read from the server in one go, so that a server that never stops sending cannot hold
// the sending in its read loop.
inline constexpr std::size_t kMaxReadAtOnce = 16384;

// A board behind a serial device server. The frames of one sending share one TCP connection: device
// servers may drop the bytes still on their way to the line when a connection ends, and set their port
// back. Each frame's opening makes sure the connection still stands, and connects anew when it does not.
// A byte counts as sent once the server has acknowledged it (it left the socket's send queue); a reset of
// the connection, seen at any point of the sending, fails the frame it is seen in.
class NetworkPort final : public Port {
  public:
    explicit NetworkPort(NetworkAddress address) : address_(std::move(address)) {}
    ~NetworkPort() override;
    NetworkPort(const NetworkPort&) = delete;
    NetworkPort& operator=(const NetworkPort&) = delete;

    std::string name() const override { return address_.text(); }
    // Connects (see open) and takes the lock file named after the address the connection reached,
    // whichever scheme and spelling of the host led there: one board, one sender at a time. A server that
    // cannot be reached gives its reason, and the connection is dropped again when another sender holds
    // the board.
    Result<PortLock> lock() override;
    // Connects unless the connection of an earlier frame still stands: resolves the host and connects
    // within kConnectTimeout, and over RFC 2217 offers the COM port option.
    Status open() override;
    // Over RFC 2217 sets 600 baud, 8 data bits, odd parity, 1 stop bit on the far port once per connection
    // and waits for the server to agree, kSettingsTimeout in all; a raw connection keeps the server's own
    // settings.
    Status configure() override;
    Status writeByte(std::uint8_t byte, std::chrono::milliseconds timeout) override;
    // Waits until the server has acknowledged every byte of the frame, each one given the time limit of the
    // writes; fails when the queue stops shrinking or the connection was reset (also one reset since the
    // frame before, which that frame's bytes did not survive).
    Status close() override;
    // Lets the server take what was written, then ends the connection; fails when the server reset it.
    Status hangUp() override;
    bool unreachable() const override { return unreachable_; }

    // "LCK..HOST:PORT" of the address connected to ("LCK..127.0.0.1:4001", "LCK..[::1]:4001"); empty while
    // no connection stands.
    std::string lockFileName() const;

  private:
    using Deadline = std::chrono::steady_clock::time_point;
    bool telnet() const { return address_.scheme == NetworkScheme::Rfc2217; }
    Status connectBy(Deadline deadline);
    Status connected();
    void standing();
    Status negotiate();
    Status flush(Deadline deadline);
    Status readAvailable();
    Status drain();
    // Ends the connection without waiting for anything; what was kept for it goes too, so the next one
    // starts afresh.
    void drop();

    NetworkAddress address_;
    int fd_ = -1;
    // The numeric address of the connection that stands (from the lookup), for the lock's name.
    std::string connectedTo_;
    bool frameOpen_ = false;
    bool configured_ = false;
    bool greeted_ = false;
    bool unreachable_ = false;
    // The connection of an earlier frame was found reset: its last bytes were lost.
    bool lostSince_ = false;
    // The time limit of the frame's writes, for the wait at its close.
    std::chrono::milliseconds byteTimeout_{0};
    ComPortControl control_;
    // Bytes accepted for the connection that the socket has not taken yet.
    std::vector<std::uint8_t> pending_;
};

}  // namespace sys
