#include "display/send_lines.h"

#include <algorithm>
#include <cerrno>

#include "display/display_link.h"

namespace display {

bool SendResult::portBusy() const {
    return portRefused && portRefused->code == EBUSY;
}

bool SendResult::portError() const {
    // Each frame overwrites lastResult, so a failure followed by a frame that went out is not
    // reported.
    return framesSent > 0 && lastResult == kFrameFailed;
}

SendResult SendLines(const SendLinesText& lines, std::uint8_t base, sys::Port& port, sys::Clock& clock,
                     SendHooks& hooks) {
    SendResult result;
    const bool anything =
        std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
    std::optional<sys::PortLock> lock;
    if (anything) {
        auto taken = port.lock();
        if (!taken) {
            result.portRefused = taken.error();
            return result;
        }
        lock.emplace(std::move(*taken));
    }

    hooks.onStart();
    auto reference = clock.now();
    std::uint8_t number = base;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        ++number;
        result.lastResult = SendDisplayFrame(number, port, line);
        ++result.framesSent;
        if (result.lastResult == kFrameFailed && port.unreachable()) {
            result.cutShort = true;
            break;
        }
        // The time the frame took counts towards its pause.
        clock.sleepUntil(reference + kFramePause + kPauseTick);
        reference = clock.now();
    }
    // The connection to a device server ends before another sender may have the board.
    // A loss found only now (a reset seen at the hang-up) fails the last frame as a failed close would.
    if (anything && !port.hangUp().ok() && result.lastResult == kFrameSent) {
        result.lastResult = kFrameFailed;
        LineStatus = kStatusTimeOut;
    }
    if (lock) lock->release();
    hooks.onEnd();
    return result;
}

}  // namespace display
