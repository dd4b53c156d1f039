#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "sys/clock.h"
#include "sys/port/port.h"

namespace display {

inline constexpr std::size_t kSendLineCount = 4;
// Base line numbers: the duty in force and free texts go to lines 1-4, the own-duty text to 51-54.
inline constexpr std::uint8_t kDutyBase = 0;
inline constexpr std::uint8_t kOwnDutyBase = 50;
// Each frame starts more than 2.5 s after the one before began: the board needs the time to show it.
inline constexpr std::chrono::milliseconds kFramePause{2500};
// "More than" the pause: one hundredth of a second over it.
inline constexpr std::chrono::milliseconds kPauseTick{10};

using SendLinesText = std::array<std::string, kSendLineCount>;

// What the caller shows around a sending: the progress box goes up in onStart, before the first frame,
// and comes down in onEnd.
class SendHooks {
  public:
    virtual ~SendHooks() = default;
    virtual void onStart() {}
    virtual void onEnd() {}
};

struct SendResult {
    int framesSent = 0;
    // The result of the last frame sent (kFrameSent or kFrameFailed); none when no frame was sent.
    std::optional<std::uint8_t> lastResult;
    // The port was not taken, so nothing was sent: EBUSY when another program has it (the reason says
    // who), any other code when it cannot be used at all (a malformed network address, a server that
    // cannot be found or reached; the reason says why).
    std::optional<sys::Error> portRefused;
    // The far end became unreachable during the sending: the frames after the one that failed were not
    // tried.
    bool cutShort = false;

    // Another program had the port.
    bool portBusy() const;
    // The caller reports a port error when the last frame failed.
    bool portError() const;
};

// Sends each non-empty line as one frame, numbered base + 1, base + 2, ... in the order of the non-empty
// lines, with a pause after every frame, the last one included; a failed frame does not stop the others,
// unless the port says its far end cannot be reached (then the sending ends at once, without the pause).
// The port is locked for the whole sending; with nothing to send it is not touched at all. The last frame
// counts as failed when ending the port's connection shows that its bytes were lost.
SendResult SendLines(const SendLinesText& lines, std::uint8_t base, sys::Port& port, sys::Clock& clock,
                     SendHooks& hooks);

}  // namespace display
