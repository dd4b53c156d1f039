#pragma once

#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tv/core/backend.h"

namespace tv {

// A terminal in memory for tests: a fixed-size screen, a queue of scripted input, and readers of what
// was last shown. When the queue runs dry a wait answers at once with the idle result (InputExhausted
// by default), which makes the application end its running loops, so a test never blocks; a mere look
// for input (a time-out of 0) finds nothing then and answers Timeout:
//
//   HeadlessBackend term;            // 80x25
//   MyApp app(term);
//   term.pushKey(kbAltD);
//   app.run();
//   EXPECT_EQ(term.rowText(0), ...);
//
// A dialog opened while the script runs reads its answers from the queue; whatever is still open
// when the queue is empty is cancelled. The screen then read is the one shown when the input ran out,
// i.e. what a person saw after the last key (flushScreen shows the state after the cancellations).
class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(Point size = {80, 25});

    Point size() const override { return size_; }
    WaitResult waitEvent(Event& event, int timeoutMs) override;
    void show(const ScreenBuffer& screen) override;
    void setCursor(Point where, bool visible, bool insertShape) override;
    // The signal of the latest Terminate delivered (a test may run one program after another).
    int endSignal() const override { return endSignal_; }

    // Scripted input, delivered in order.
    void pushEvent(const Event& event);
    void pushKey(std::uint16_t keyCode);
    void pushKeys(std::initializer_list<std::uint16_t> keyCodes);
    // Each character as a key event (scan code of the PC key for ASCII); UTF-8 text, Polish letters
    // turned into code page 852; a character without a byte arrives as kbUnknownChar, as from a terminal.
    void pushText(std::string_view utf8);
    // The same for text already in code page 852.
    void pushCp852Text(std::string_view cp852);
    void press(Point where, std::uint8_t buttons = 0x01);
    void moveMouse(Point where, std::uint8_t buttons = 0x01);  // a drag while the button is held
    void autoRepeat(Point where, std::uint8_t buttons = 0x01);
    void release(Point where, std::uint8_t buttons = 0x01);
    void click(int x, int y);
    void doubleClick(int x, int y);
    // The terminal takes a new size when the resize is read from the queue.
    void pushResize(Point newSize);
    // The program is told to end, as by the signal (SIGHUP: the terminal went away).
    void pushTerminate(int signal = SIGTERM);

    // What waitEvent answers once the queue is empty: InputExhausted (default) or Terminate.
    void setIdleResult(WaitResult result) { idleResult_ = result; }
    // Called whenever a wait finds the queue empty, before the idle result; it may look at the screen and
    // push more input, which is then delivered instead.
    void setIdleHook(std::function<void()> hook) { idleHook_ = std::move(hook); }
    std::size_t pending() const { return queue_.size(); }

    // What the screen shows.
    const ScreenBuffer& screen() const { return screen_; }
    int showCount() const { return shows_; }
    // Text of a rectangle as UTF-8, rows joined by '\n' (trailing blanks kept).
    std::string text(const Rect& area) const;
    std::string rowText(int y) const;
    std::string textAt(int x, int y, int width) const;
    char32_t charAt(int x, int y) const;
    std::uint8_t attr(int x, int y) const;
    Point cursor() const { return cursor_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool cursorInsert() const { return cursorInsert_; }
    // Where a text first appears on the screen (top to bottom, left to right), or {-1, -1}.
    Point find(std::string_view utf8) const;

  private:
    struct Input {
        WaitResult kind = WaitResult::Event;
        Event event;
        Point newSize;
        int signal = 0;
    };

    Point size_;
    std::deque<Input> queue_;
    ScreenBuffer screen_;
    int shows_ = 0;
    Point cursor_;
    bool cursorVisible_ = false;
    bool cursorInsert_ = false;
    WaitResult idleResult_ = WaitResult::InputExhausted;
    int endSignal_ = 0;
    std::function<void()> idleHook_;
};

}  // namespace tv
