/*
 * Frames a CalendarView in a fixed window without number or shadow.
 */
#include "calendar/calendar_window.h"

#include <memory>

#include "calendar/calendar_view.h"

namespace calendar {

CalendarWindow::CalendarWindow() : tv::Window(kBounds, "KALENDARZ", tv::wnNoNumber) {
    // With no flags the user cannot move, resize, zoom or close it.
    flags = 0;
    state &= static_cast<std::uint16_t>(~tv::sfShadow);
    growMode = 0;
    palette = tv::wpCyanWindow;
    tv::Rect interior = getExtent();
    interior.grow(-3, -1);
    view = insert(std::make_unique<CalendarView>(interior));
}

}  // namespace calendar
