/*
 * Turns raw button and motion reports into down, up, move and auto-repeat events. The held
 * buttons, the last position and the next repeat time are shared state: press and release update
 * them, and moves, repeats and keyPressed build on them. The caller supplies the time, and asks
 * nextAuto when autoEvent is next due.
 */
#include "tv/platform/ncurses/mouse_tracker.h"

namespace tv {

void MouseTracker::press(std::uint8_t button, Point where, TimePoint now, bool forcedDouble,
                         std::vector<Event>& out) {
    // A double click needs the same button in the same cell, no later than kDoubleClickTime after
    // the previous press, unless the terminal has already reported it as double.
    bool isDouble = forcedDouble || (lastPress_ && button == lastPressButton_ && where == lastPressWhere_ &&
                                     now - *lastPress_ <= kDoubleClickTime);
    // A third quick click starts a new pair rather than counting as another double click.
    if (isDouble)
        lastPress_.reset();
    else
        lastPress_ = now;
    lastPressWhere_ = where;
    lastPressButton_ = button;

    held_ |= button;
    where_ = where;
    // Only the left button starts the repeat; pressing another one meanwhile leaves the running
    // deadline alone.
    if (button == mbLeftButton) nextAuto_ = now + kFirstRepeat;
    out.push_back(Event::mouseEvent(evMouseDown, where, held_, isDouble));
}

void MouseTracker::release(std::uint8_t button, Point where, std::vector<Event>& out) {
    // Button 0 stands for all held buttons. With 0x03 held, a release of 0x01 reports 0x01 and
    // leaves 0x02 held.
    std::uint8_t released = button == 0 ? held_ : static_cast<std::uint8_t>(button & held_);
    if (released == 0) return;  // a release whose press never came (made before the program started)
    held_ = static_cast<std::uint8_t>(held_ & ~released);
    where_ = where;
    if (!(held_ & mbLeftButton)) nextAuto_.reset();
    out.push_back(Event::mouseEvent(evMouseUp, where, released));
}

void MouseTracker::report(MouseAction action, std::uint8_t button, Point where, TimePoint now,
                          std::vector<Event>& out) {
    switch (action) {
        case MouseAction::Press:
            press(button, where, now, false, out);
            break;
        case MouseAction::Release:
            release(button, where, out);
            break;
        case MouseAction::Click:
            press(button, where, now, false, out);
            release(button, where, out);
            break;
        case MouseAction::DoubleClick:
            press(button, where, now, true, out);
            release(button, where, out);
            break;
        case MouseAction::Move:
            // Motion counts only as a drag into another cell; repeated reports from the same cell
            // add nothing.
            if (held_ == 0 || where == where_) return;
            where_ = where;
            out.push_back(Event::mouseEvent(evMouseMove, where, held_));
            break;
    }
}

void MouseTracker::keyPressed(std::vector<Event>& out) {
    // No position comes with a key, so the release is reported at the last known one.
    if (held_) release(0, where_, out);
}

std::optional<Event> MouseTracker::autoEvent(TimePoint now) {
    if (!nextAuto_ || now < *nextAuto_) return std::nullopt;
    // Counted from now, so a late wake-up gives one event rather than a burst.
    nextAuto_ = now + kRepeatInterval;
    return Event::mouseEvent(evMouseAuto, where_, held_);
}

std::optional<MouseTracker::TimePoint> MouseTracker::nextAuto() const {
    return nextAuto_;
}

}  // namespace tv
