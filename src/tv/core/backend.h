#pragma once

#include "tv/core/event.h"
#include "tv/core/geometry.h"
#include "tv/core/screen_buffer.h"

namespace tv {

// What waiting for input ended with.
enum class WaitResult {
    Event,      // an input event was filled in
    Timeout,    // nothing arrived within the time-out
    Resized,    // the terminal changed size; size() tells the new one
    Terminate,  // the terminal went away or the program was told to end (SIGHUP, SIGTERM, SIGINT, SIGQUIT)
    InputExhausted,  // a scripted terminal has no more input: every running loop ends
};

// The small seam between the framework and a terminal: the ncurses backend for the real terminal,
// the headless backend for tests.
class Backend {
  public:
    virtual ~Backend() = default;

    virtual Point size() const = 0;
    // Waits up to timeoutMs milliseconds (negative: without limit) for the next input event.
    virtual WaitResult waitEvent(Event& event, int timeoutMs) = 0;
    // Shows a finished screen; only cells that changed since the last one need to reach the terminal.
    virtual void show(const ScreenBuffer& screen) = 0;
    // Cursor position in screen coordinates; hidden when visible is false.
    virtual void setCursor(Point where, bool visible, bool insertShape) = 0;
    // Once a wait has answered Terminate: the signal that told the program to end (SIGHUP when the
    // terminal went away without one, which is a hang-up in all but name); 0 before.
    virtual int endSignal() const { return 0; }
};

}  // namespace tv
