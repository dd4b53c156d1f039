#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "sys/port_lock.h"
#include "sys/result.h"

namespace sys {

// The line to the display board. The link opens and configures it for every frame, writes the frame one
// byte at a time and closes it again; the sending locks it once around all its frames. A local serial
// device, a serial device server on the network, or a test's own port.
class Port {
  public:
    virtual ~Port() = default;
    // What the port is, for messages: a device path or a network address.
    virtual std::string name() const = 0;
    // Keeps other senders off the port for one sending.
    virtual Result<PortLock> lock() = 0;
    // Opens the port; closes whatever was open before.
    virtual Status open() = 0;
    // Sets the board's line on the open port: 600 baud, 8 data bits, odd parity, 1 stop bit.
    virtual Status configure() = 0;
    // Writes one byte, waiting at most timeout for the port to take it. An error on a time-out or a
    // failure, and when the port is not open.
    virtual Status writeByte(std::uint8_t byte, std::chrono::milliseconds timeout) = 0;
    // Ends the frame: the port takes no more bytes until it is opened again.
    virtual void close() = 0;
    // Ends what the port keeps between the frames of one sending; called once the sending is over. A local
    // device keeps nothing.
    virtual void hangUp() {}
};

}  // namespace sys
