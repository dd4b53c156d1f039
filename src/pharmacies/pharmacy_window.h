#pragma once

#include <string_view>

#include "tv/views/window.h"

namespace pharmacies {

class PharmacyListViewer;

// The window "APTEKI": the pharmacy names in a list filling the interior, with a scroll bar in the
// right frame that also answers the keyboard.
class PharmacyWindow : public tv::Window {
  public:
    // Building the window loads the list file.
    PharmacyWindow(const tv::Rect& bounds, short number);

    PharmacyListViewer* viewer = nullptr;
};

}  // namespace pharmacies
