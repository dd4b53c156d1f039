#pragma once

#include <string>

namespace sys {

// The devices behind the port numbers: 0 = COM1 (/dev/ttyS0), 1 = COM2 (/dev/ttyS1), unless the settings
// name others. Set once as the program starts; a port number without a device gives an empty path, which
// no port opens.
inline constexpr int kSerialPortCount = 2;
inline constexpr const char* kDefaultCom1Device = "/dev/ttyS0";
inline constexpr const char* kDefaultCom2Device = "/dev/ttyS1";
const std::string& serialDevice(int port);
void setSerialDevice(int port, std::string device);
void resetSerialDevices();  // back to the defaults
// Replaces the defaults themselves; test programs point them where no device can be.
void setDefaultSerialDevices(std::string com1, std::string com2);

}  // namespace sys
