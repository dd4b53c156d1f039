#include "display/display_link.h"

#include "display/display_code.h"

namespace display {

std::vector<std::uint8_t> EncodeFrame(std::uint8_t lineNumber, std::string_view text) {
    std::vector<std::uint8_t> frame(std::begin(kFrameStart), std::end(kFrameStart));
    if (lineNumber < kFirstSecondGroupLine) {
        frame.push_back(kGroupFirst);
        frame.push_back(lineNumber);
    } else {
        frame.push_back(kGroupSecond);
        frame.push_back(static_cast<std::uint8_t>(lineNumber - kSecondGroupOffset));
    }
    // The cut to 255 comes before the filtering, so characters without a code still use up places.
    for (char ch : text.substr(0, kMaxFrameText))
        if (auto code = toDisplayCode(ch)) frame.push_back(*code);
    frame.push_back(kFrameEnd);
    return frame;
}

void InitDisplayPort(sys::Port& port) {
    (void)port.close();
    sys::Status ready = port.open();
    if (ready) ready = port.configure();
    if (!ready) (void)port.close();
}

void SendDisplayByte(sys::Port& port, std::uint8_t byte) {
    const bool taken = port.writeByte(byte, kByteTimeout).ok();
    LineStatus = taken ? kStatusSent : kStatusTimeOut;
}

std::uint8_t SendDisplayFrame(std::uint8_t lineNumber, sys::Port& port, std::string_view text) {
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
    // What the port took may still be lost on the way (a network server that resets the connection).
    if (!port.close().ok() && result == kFrameSent) {
        result = kFrameFailed;
        LineStatus = kStatusTimeOut;
    }
    return result;
}

void resetLink() {
    LineStatus = 0;
}

}  // namespace display
