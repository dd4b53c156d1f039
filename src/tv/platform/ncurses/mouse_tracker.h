#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "tv/core/event.h"

namespace tv {

// What one mouse report from the terminal says.
enum class MouseAction {
    Press,
    Release,      // button 0: whichever buttons are held (terminals that do not say which)
    Click,        // a press and release the terminal library merged
    DoubleClick,  // the same, reported as a double click
    Move,
};

// Turns mouse reports into the framework's mouse events: remembers the held buttons and the pointer,
// recognises double clicks, and times the auto-repeat events while the left button is held.
class MouseTracker {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    static constexpr std::chrono::milliseconds kDoubleClickTime{400};
    static constexpr std::chrono::milliseconds kFirstRepeat{400};
    static constexpr std::chrono::milliseconds kRepeatInterval{80};

    // Appends the events of one report to out.
    void report(MouseAction action, std::uint8_t button, Point where, TimePoint now, std::vector<Event>& out);
    // The auto-repeat event due at now, if any.
    std::optional<Event> autoEvent(TimePoint now);
    // When the next auto-repeat event is due; none while the left button is up, so the wait may block.
    std::optional<TimePoint> nextAuto() const;
    std::uint8_t buttons() const { return held_; }
    // A key arrived: a button still held lost its release on the way (focus moved, the pointer left the
    // window), so it is released where the pointer was.
    void keyPressed(std::vector<Event>& out);

  private:
    void press(std::uint8_t button, Point where, TimePoint now, bool forcedDouble, std::vector<Event>& out);
    void release(std::uint8_t button, Point where, std::vector<Event>& out);

    std::uint8_t held_ = 0;
    Point where_;
    std::optional<TimePoint> nextAuto_;
    std::optional<TimePoint> lastPress_;
    Point lastPressWhere_;
    std::uint8_t lastPressButton_ = 0;
};

}  // namespace tv
