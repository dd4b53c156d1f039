/*
 * Splits the attribute into two colours and a brightness bit: 0x1E gives background 4 with
 * foreground 11 on sixteen colours, or foreground 3 and bold on eight.
 */
#include "tv/platform/ncurses/colour_map.h"

namespace tv {

CursesColour cursesColourFor(std::uint8_t attr, int terminalColours) {
    CursesColour c;
    c.background = cursesColourOf(attr >> 4);
    c.foreground = cursesColourOf(attr);
    if (attr & 0x08) {
        if (terminalColours >= 16)
            c.foreground = static_cast<short>(c.foreground + 8);
        else
            c.bold = true;
    }
    return c;
}

}  // namespace tv
