#include "display/editor_button.h"

namespace display {

EditorButton::EditorButton(const tv::Rect& bounds, std::string_view cp852Title, std::uint16_t aCommand,
                           std::uint8_t aFlags)
    : tv::Button(bounds, cp852Title, aCommand, aFlags) {}

const tv::Palette& EditorButton::getPalette() const {
    // normal, default, selected, disabled, hot letter (three states), shadow
    static const tv::Palette p{10, 11, 12, 13, 14, 14, 14, 15};
    return p;
}

}  // namespace display
