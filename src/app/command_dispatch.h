#pragma once

#include <cstdint>

#include "tv/views/desktop.h"

namespace app {

// Runs a menu or status-line command that belongs to the application rather than to one window: the
// commands about a window's data go back to the desktop as broadcasts, so the window owning the data
// acts whichever window is selected; the others (window switching, help, About, own duty) run here.
// False for any other command, which is left to the caller.
bool dispatchCommand(tv::Desktop* deskTop, std::uint16_t command);

}  // namespace app
