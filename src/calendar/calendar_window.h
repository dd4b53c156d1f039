#pragma once

#include "tv/views/window.h"

namespace calendar {

class CalendarView;

// The window "KALENDARZ" at the top left of the desktop. It places itself and can be neither moved,
// resized, zoomed nor closed.
class CalendarWindow : public tv::Window {
  public:
    CalendarWindow();

    CalendarView* view = nullptr;

    // On the desktop, left of the roster window.
    static inline const tv::Rect kBounds{0, 0, 26, 10};
};

}  // namespace calendar
