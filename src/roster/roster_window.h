#pragma once

#include <string_view>

#include "tv/views/window.h"

namespace roster {

class RosterViewer;

// The window "LISTA DYZURÓW": the roster's start dates in a list filling the interior, with a scroll bar
// in the right frame that also answers the keyboard.
class RosterWindow : public tv::Window {
  public:
    // The title is always the roster's own.
    RosterWindow(const tv::Rect& bounds, short number);

    RosterViewer* viewer = nullptr;
};

}  // namespace roster
