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

// A board behind a serial device server. The frames of one sending share one TCP connection: device
// servers may drop the bytes still on their way to the line when a connection ends, and set their port
// back. Each frame's opening makes sure the connection still stands, and connects anew when it does not.
// A byte counts as taken once it is written to the socket.
class NetworkPort final : public Port {
  public:
    explicit NetworkPort(NetworkAddress address) : address_(std::move(address)) {}
    ~NetworkPort() override;
    NetworkPort(const NetworkPort&) = delete;
    NetworkPort& operator=(const NetworkPort&) = delete;

    std::string name() const override { return address_.text(); }
    // A lock file named after HOST:PORT, whichever scheme reaches it: one board, one sender at a time.
    Result<PortLock> lock() override;
    // Connects unless the connection of an earlier frame still stands: resolves the host and connects
    // within kConnectTimeout, and over RFC 2217 offers the COM port option.
    Status open() override;
    // Over RFC 2217 sets 600 baud, 8 data bits, odd parity, 1 stop bit on the far port once per connection
    // and waits for the server to agree; a raw connection keeps the server's own settings.
    Status configure() override;
    Status writeByte(std::uint8_t byte, std::chrono::milliseconds timeout) override;
    void close() override;
    // Lets the server take what was written, then ends the connection.
    void hangUp() override;

    // "LCK..HOST:PORT".
    std::string lockFileName() const;

  private:
    using Deadline = std::chrono::steady_clock::time_point;
    bool telnet() const { return address_.scheme == NetworkScheme::Rfc2217; }
    Status connectBy(Deadline deadline);
    Status negotiate();
    Status flush(Deadline deadline);
    Status readAvailable();

    NetworkAddress address_;
    int fd_ = -1;
    bool frameOpen_ = false;
    bool configured_ = false;
    ComPortControl control_;
    // Bytes accepted for the connection that the socket has not taken yet.
    std::vector<std::uint8_t> pending_;
};

}  // namespace sys
