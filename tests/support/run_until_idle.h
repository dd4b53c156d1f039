#pragma once

#include <cstdint>

#include "tv/views/application.h"

namespace tv {

// Runs the application's event loop until the headless terminal's scripted input is used up; returns what
// ended the loop (cmQuit when the program quit, cmCancel when the input ran out).
inline std::uint16_t runUntilIdle(Application& app) {
    return app.run();
}

}  // namespace tv
