#include "app/desktop_windows.h"

#include <algorithm>
#include <memory>

#include "calendar/calendar_window.h"
#include "display/duty_editor_window.h"
#include "pharmacies/pharmacy_window.h"
#include "roster/roster_window.h"
#include "tv/views/desktop.h"

namespace app {

namespace {

// Inserts a window built with number 0 after fixing it in place.
tv::Window* insertFixed(tv::Application& app, std::unique_ptr<tv::Window> window) {
    fixWindow(*window);
    return app.deskTop->insert(std::move(window));
}

}  // namespace

DesktopLayout desktopLayout(tv::Point screen) {
    const int w = screen.x;
    const int h = screen.y;
    // On a screen one row short of the full one the top windows keep their height; the editor, which
    // then drops its blank first row, gives up the row.
    const int top = std::max(h, kFullLayoutRows) - 15;
    return DesktopLayout{tv::Rect(26, 0, w - 30, top), tv::Rect(50, 0, w, top), tv::Rect(0, 10, w, h - 2),
                         tv::Rect(0, 0, 26, 10)};
}

void placeWindows(const DesktopWindows& windows, tv::Point screen) {
    const DesktopLayout layout = desktopLayout(screen);
    auto place = [](tv::Window* window, const tv::Rect& bounds) {
        if (window && window->getBounds() != bounds) window->changeBounds(bounds);
    };
    place(windows.roster, layout.roster);
    place(windows.pharmacies, layout.pharmacies);
    place(windows.editor, layout.editor);
    place(windows.calendar, layout.calendar);
}

void fixWindow(tv::Window& window) {
    window.flags = 0;
    window.state = kFixedWindowState;
    // Placed by placeWindows from the layout of each size: growing with the desktop would round the
    // edges again on every resize.
    window.growMode = 0;
}

DesktopWindows openDesktopWindows(tv::Application& app) {
    DesktopWindows windows;
    if (!app.deskTop) return windows;
    const DesktopLayout layout = desktopLayout(app.size);

    // 1. The roster window.
    windows.roster = insertFixed(app, std::make_unique<roster::RosterWindow>(layout.roster, tv::wnNoNumber));

    // 2. The pharmacy window; building it loads the pharmacy list.
    windows.pharmacies =
        insertFixed(app, std::make_unique<pharmacies::PharmacyWindow>(layout.pharmacies, tv::wnNoNumber));

    // 3. The duty editor.
    windows.editor =
        insertFixed(app, std::make_unique<display::DutyEditorWindow>(layout.editor, tv::wnNoNumber));

    // 4. The calendar sets its own bounds (layout.calendar) and keeps its own look; it goes through the
    // guarded insertion and is left out when refused.
    windows.calendar = app.insertWindow(std::make_unique<calendar::CalendarWindow>());

    return windows;
}

}  // namespace app
