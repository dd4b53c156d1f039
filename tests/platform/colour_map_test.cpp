/*
 * Checks the mapping from PC text attribute bytes to curses colours: first the eight base colours,
 * then chosen attributes at several terminal colour counts, then all 256 attributes against the
 * range the terminal has.
 */
#include "tv/platform/ncurses/colour_map.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

namespace {

TEST(ColourMap, PcColourNumbersSwapBlueAndRed) {
    // Indexed by PC number. Blue is 1 and red 4 on the PC but 4 and 1 in curses, and cyan and
    // yellow trade 3 and 6 likewise; the other four agree.
    const short curses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(tv::cursesColourOf(pc), curses[pc]) << pc;
}

// The low four bits are the foreground, with 8 for bright, and the next three the background. 0x1E
// is background 1, blue, and foreground 8+6, bright yellow: curses colour 8+3=11 on 256 colours,
// but plain yellow with the bold flag on eight.
TEST(ColourMap, AttributeBytesOfTheProgramsPalette) {
    struct Case {
        std::uint8_t attr;
        int colours;
        tv::CursesColour expected;
    } cases[] = {
        {0x07, 256, {COLOR_WHITE, COLOR_BLACK, false}},
        {0x17, 256, {COLOR_WHITE, COLOR_BLUE, false}},       // desktop pattern
        {0x1F, 256, {15, COLOR_BLUE, false}},                // active window frame, bright white
        {0x70, 256, {COLOR_BLACK, COLOR_WHITE, false}},      // menu bar
        {0x74, 256, {COLOR_RED, COLOR_WHITE, false}},        // hot letter
        {0x20, 256, {COLOR_BLACK, COLOR_GREEN, false}},      // menu selection, button
        {0x30, 256, {COLOR_BLACK, COLOR_CYAN, false}},       // cyan window
        {0x60, 256, {COLOR_BLACK, COLOR_YELLOW, false}},     // brown background
        {0x1E, 256, {8 + COLOR_YELLOW, COLOR_BLUE, false}},  // yellow is bright brown
        {0x0C, 16, {8 + COLOR_RED, COLOR_BLACK, false}},
        {0x09, 16, {8 + COLOR_BLUE, COLOR_BLACK, false}},
        {0x0B, 16, {8 + COLOR_CYAN, COLOR_BLACK, false}},
        {0x08, 16, {8 + COLOR_BLACK, COLOR_BLACK, false}},  // dark gray
        {0x1F, 8, {COLOR_WHITE, COLOR_BLUE, true}},         // eight colours: bright as bold
        {0x1E, 8, {COLOR_YELLOW, COLOR_BLUE, true}},
        {0x8F, 256, {15, COLOR_BLACK, false}},  // blink bit ignored
        {0xF0, 256, {COLOR_BLACK, COLOR_WHITE, false}},
        {0xCE, 8, {COLOR_YELLOW, COLOR_RED, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tv::cursesColourFor(c.attr, c.colours), c.expected)
            << "attr 0x" << std::hex << int(c.attr) << " colours " << std::dec << c.colours;
}

TEST(ColourMap, EveryAttributeStaysInsideTheTerminalsColours) {
    for (int colours : {8, 16, 256}) {
        // An int counter, because a std::uint8_t could not reach 256 and the loop would not end.
        for (int attr = 0; attr < 256; ++attr) {
            auto c = tv::cursesColourFor(static_cast<std::uint8_t>(attr), colours);
            EXPECT_LT(c.foreground, colours >= 16 ? 16 : 8) << attr;
            EXPECT_LT(c.background, 8) << attr;
        }
    }
}

}  // namespace
