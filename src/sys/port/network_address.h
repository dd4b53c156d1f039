#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sys/result.h"

namespace sys {

// A device server on the network, as COM1= or COM2= names it: tcp://HOST:PORT passes the bytes through
// and leaves the line to the server's own settings; rfc2217://HOST:PORT speaks Telnet's COM port
// control and sets the line itself. HOST is a name, an IPv4 address or an IPv6 address in brackets.
enum class NetworkScheme { Tcp, Rfc2217 };

struct NetworkAddress {
    NetworkScheme scheme = NetworkScheme::Tcp;
    std::string host;  // without brackets
    std::uint16_t port = 0;

    // "HOST:PORT", an IPv6 host in brackets.
    std::string hostAndPort() const;
    // The setting again: "rfc2217://[::1]:4001".
    std::string text() const;
};

// Whether a setting names a network port rather than a device path: it has a scheme. Blanks before and
// after a setting are not part of it.
bool isNetworkSetting(std::string_view setting);

// The address in a setting; a malformed one (no port, port 0 or above 65535, an unknown scheme, spaces,
// anything after the port, an IPv6 address without brackets) gives an error whose reason says what is
// wrong.
Result<NetworkAddress> parseNetworkAddress(std::string_view setting);

}  // namespace sys
