#pragma once

#include <memory>

#include "tv/core/geometry.h"
#include "tv/views/menu_bar.h"
#include "tv/views/status_line.h"

namespace app {

// The menu bar across the top row of r (the application's extent): the five submenus with their
// items, key texts and key codes.
std::unique_ptr<tv::MenuBar> buildMenuBar(tv::Rect r);

// The status line on the bottom row of r: Alt-X, Alt-T and F10 for every help context.
std::unique_ptr<tv::StatusLine> buildStatusLine(tv::Rect r);

}  // namespace app
