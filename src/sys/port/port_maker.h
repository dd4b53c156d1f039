#pragma once

#include <memory>
#include <string>

#include "sys/port/port.h"

namespace sys {

// The port a COM1= or COM2= setting names: a device path, tcp://HOST:PORT or rfc2217://HOST:PORT.
std::unique_ptr<Port> makeSystemPort(const std::string& setting);

// Where the senders get their ports from: the system's own, or a test's.
class PortMaker {
  public:
    virtual ~PortMaker() = default;
    virtual std::unique_ptr<Port> makePort(const std::string& setting) = 0;
};
PortMaker& portMaker();
// nullptr restores the system's own.
void setPortMaker(PortMaker* replacement);

}  // namespace sys
