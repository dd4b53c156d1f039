#pragma once

#include "tv/core/geometry.h"
#include "tv/views/application.h"
#include "tv/views/window.h"

namespace app {

// The screen height of the full layout; at one row less the duty editor is a row shorter.
inline constexpr int kFullLayoutRows = 25;

// Where the four windows stand on the desktop of a screen of the given size. On 80x25 they tile the
// desktop: calendar, roster and pharmacies side by side over the upper ten rows, the editor below. On
// 80x24 the same, with the editor one row shorter.
struct DesktopLayout {
    tv::Rect roster;
    tv::Rect pharmacies;
    tv::Rect editor;
    tv::Rect calendar;
};
DesktopLayout desktopLayout(tv::Point screen);

// The state of a window fixed on the desktop: visible and exposed only, so it casts no shadow.
inline constexpr std::uint16_t kFixedWindowState = tv::sfVisible | tv::sfExposed;

// Makes a window unmovable, unresizable and unclosable, without a shadow; done before insertion.
void fixWindow(tv::Window& window);

// The windows opened at start-up; an entry is nullptr when that window was not opened.
struct DesktopWindows {
    tv::Window* roster = nullptr;
    tv::Window* pharmacies = nullptr;
    tv::Window* editor = nullptr;
    tv::Window* calendar = nullptr;
};

// Puts the windows where desktopLayout places them on a screen of that size (after a resize).
void placeWindows(const DesktopWindows& windows, tv::Point screen);

// Opens the roster, pharmacy, duty editor and calendar windows on the application's desktop, in
// that order; the calendar, inserted last, is the selected window afterwards.
DesktopWindows openDesktopWindows(tv::Application& app);

}  // namespace app
