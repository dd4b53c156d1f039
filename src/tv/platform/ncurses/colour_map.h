#pragma once

#include <cstdint>

namespace tv {

// How a PC attribute byte is shown with curses colours.
struct CursesColour {
    short foreground = 7;
    short background = 0;
    bool bold = false;  // bright foreground on a terminal with only eight colours

    friend bool operator==(const CursesColour&, const CursesColour&) = default;
};

// The curses colour of a PC colour number 0-7: the two orders swap blue and red.
constexpr short cursesColourOf(int pcColour) {
    int c = pcColour & 7;
    return static_cast<short>((c & 2) | ((c & 1) << 2) | ((c & 4) >> 2));
}

// Background from bits 4-6 (the blink bit 7 is ignored), foreground from bits 0-3. Bright foregrounds
// are colours 8-15 where the terminal has at least sixteen colours, otherwise bold.
CursesColour cursesColourFor(std::uint8_t attr, int terminalColours);

}  // namespace tv
