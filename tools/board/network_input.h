#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sys/result.h"

struct telnet_t;
union telnet_event_t;

namespace board {

// The simulator as a serial device server on the loopback address: it takes one connection at a time
// and hands on the bytes that would reach the board. As an RFC 2217 server it agrees to the COM port
// option and to every line setting asked for, and undoes Telnet's doubling of byte 255 (the Telnet layer
// is libtelnet's).
class NetworkInput {
  public:
    enum class Mode { Tcp, Rfc2217 };
    NetworkInput(Mode mode) : mode_(mode) {}
    ~NetworkInput();
    NetworkInput(const NetworkInput&) = delete;
    NetworkInput& operator=(const NetworkInput&) = delete;

    // Listens on 127.0.0.1:port; port 0 lets the system choose.
    sys::Status listen(std::uint16_t port);
    std::uint16_t port() const { return port_; }
    // "rfc2217://127.0.0.1:4001".
    std::string address() const;

    // Waits up to timeoutMs for bytes of the board. The bytes read (none when the time passed quietly),
    // or an error when listening broke down.
    sys::Result<std::vector<std::uint8_t>> read(int timeoutMs);
    // The settings the last client asked for, for the log ("600 8O1"); empty before any.
    const std::string& lineSettings() const { return settings_; }

  private:
    struct TelnetFree {
        void operator()(telnet_t* t) const;
    };
    static void event(telnet_t*, telnet_event_t* ev, void* self);
    void take(const telnet_event_t& ev);
    void drop();
    void subnegotiation(const std::uint8_t* content, std::size_t size);

    Mode mode_;
    int listener_ = -1;
    int client_ = -1;
    std::uint16_t port_ = 0;
    // The client's Telnet session over RFC 2217, one per connection.
    std::unique_ptr<telnet_t, TelnetFree> telnet_;
    // During one read: where the client's data goes, and the answers that go back.
    std::vector<std::uint8_t>* data_ = nullptr;
    std::vector<std::uint8_t> replies_;
    // The client began compressing, which was never agreed: its connection is dropped.
    bool unreadable_ = false;
    std::uint32_t baud_ = 0;
    int dataSize_ = 0;
    int parity_ = 0;
    int stopSize_ = 0;
    std::string settings_;
};

}  // namespace board
