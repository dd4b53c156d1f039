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
    // Keeps other senders off the port for one sending. An error with code EBUSY when another sender
    // holds it; any other error means the port cannot be used at all (a malformed address, a server that
    // cannot be found or reached), and then no frame of the sending is tried.
    virtual Result<PortLock> lock() = 0;
    // Opens the port; closes whatever was open before.
    virtual Status open() = 0;
    // Sets the board's line on the open port: 600 baud, 8 data bits, odd parity, 1 stop bit.
    virtual Status configure() = 0;
    // Writes one byte, waiting at most timeout for the port to take it. An error on a time-out or a
    // failure, and when the port is not open.
    virtual Status writeByte(std::uint8_t byte, std::chrono::milliseconds timeout) = 0;
    // Ends the frame: the port takes no more bytes until it is opened again. An error when what was
    // written did not get through after all (a network server that reset the connection or did not
    // acknowledge the bytes in time); nothing to report when no frame was open.
    virtual Status close() = 0;
    // Ends what the port keeps between the frames of one sending; called once the sending is over. An
    // error when the last bytes were lost on the way. A local device keeps nothing.
    virtual Status hangUp() { return {}; }
    // True after an opening that failed because the far end cannot be reached at all: the frames after it
    // cannot get through either, and the sending ends at once.
    virtual bool unreachable() const { return false; }
};

}  // namespace sys
