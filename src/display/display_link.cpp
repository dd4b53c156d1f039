#include "display/display_link.h"

#include <map>

#include "display/display_code.h"

std::uint8_t LineStatus = 0;

namespace display {

namespace {

class RealLinkSystem final : public LinkSystem {
  public:
    std::unique_ptr<sys::SerialPort> makePort() override {
        return std::make_unique<sys::TermiosSerialPort>();
    }
    sys::Result<sys::PortLock> lockPort(const std::string& device) override {
        return sys::acquirePortLock(device);
    }
};

RealLinkSystem realSystem;
LinkSystem* currentSystem = &realSystem;

// The ports InitDisplayPort opened, by port number.
std::map<std::uint8_t, std::unique_ptr<sys::SerialPort>>& openPorts() {
    static std::map<std::uint8_t, std::unique_ptr<sys::SerialPort>> ports;
    return ports;
}

void closePort(std::uint8_t port) {
    openPorts().erase(port);
}

}  // namespace

std::vector<std::uint8_t> EncodeFrame(std::uint8_t lineNumber, std::string_view text) {
    std::vector<std::uint8_t> frame(std::begin(kFrameStart), std::end(kFrameStart));
    if (lineNumber < kFirstSecondGroupLine) {
        frame.push_back(kGroupFirst);
        frame.push_back(lineNumber);
    } else {
        frame.push_back(kGroupSecond);
        frame.push_back(static_cast<std::uint8_t>(lineNumber - kSecondGroupOffset));
    }
    for (char ch : text.substr(0, kMaxFrameText))
        if (auto code = toDisplayCode(ch)) frame.push_back(*code);
    frame.push_back(kFrameEnd);
    return frame;
}

void InitDisplayPort(std::uint8_t port) {
    closePort(port);
    auto serial = currentSystem->makePort();
    if (serial->open(sys::serialDevice(port))) openPorts()[port] = std::move(serial);
}

void SendDisplayByte(std::uint8_t port, std::uint8_t byte) {
    auto it = openPorts().find(port);
    bool taken = it != openPorts().end() && it->second->writeByte(byte, kByteTimeout);
    LineStatus = taken ? kStatusSent : kStatusTimeOut;
}

std::uint8_t SendDisplayFrame(std::uint8_t lineNumber, std::uint8_t port, std::string_view text) {
    const std::vector<std::uint8_t> frame = EncodeFrame(lineNumber, text);
    InitDisplayPort(port);
    std::uint8_t result = kFrameSent;
    for (std::uint8_t byte : frame) {
        SendDisplayByte(port, byte);
        if (LineStatus == kStatusTimeOut) {
            result = kFrameFailed;
            break;
        }
    }
    closePort(port);
    return result;
}

LinkSystem& linkSystem() {
    return *currentSystem;
}

void setLinkSystem(LinkSystem* replacement) {
    openPorts().clear();
    currentSystem = replacement ? replacement : &realSystem;
}

void resetLink() {
    openPorts().clear();
    LineStatus = 0;
}

}  // namespace display
