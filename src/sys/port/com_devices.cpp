/*
 * Keeps two process-wide lists of device paths, the defaults and the ones in use. The list in use
 * is copied from the defaults when first needed, and serialDevice reads only that one.
 */
#include "sys/port/com_devices.h"

#include <array>

namespace sys {

namespace {

std::array<std::string, kSerialPortCount>& defaultDevices() {
    static std::array<std::string, kSerialPortCount> list = {kDefaultCom1Device, kDefaultCom2Device};
    return list;
}

std::array<std::string, kSerialPortCount>& devices() {
    static std::array<std::string, kSerialPortCount> list = defaultDevices();
    return list;
}

}  // namespace

// The reference is to the list's own entry, so a later set or reset changes the text seen through
// it.
const std::string& serialDevice(int port) {
    static const std::string none;
    if (port < 0 || port >= kSerialPortCount) return none;
    return devices()[static_cast<std::size_t>(port)];
}

void setSerialDevice(int port, std::string device) {
    if (port < 0 || port >= kSerialPortCount) return;
    devices()[static_cast<std::size_t>(port)] = std::move(device);
}

void resetSerialDevices() {
    devices() = defaultDevices();
}

void setDefaultSerialDevices(std::string com1, std::string com2) {
    defaultDevices() = {std::move(com1), std::move(com2)};
    // Without this the list in use would keep the old paths.
    resetSerialDevices();
}

}  // namespace sys
