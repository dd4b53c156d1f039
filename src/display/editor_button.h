#pragma once

#include <cstdint>
#include <string_view>

#include "tv/views/button.h"

namespace display {

// The duty editor's buttons. The editor is drawn in dialog colours, so its buttons take their colours
// from the dialog entries, just as buttons in a dialog do.
class EditorButton : public tv::Button {
  public:
    EditorButton(const tv::Rect& bounds, std::string_view cp852Title, std::uint16_t command,
                 std::uint8_t flags);

    const tv::Palette& getPalette() const override;
};

}  // namespace display
