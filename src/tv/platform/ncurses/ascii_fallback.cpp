/*
 * The character is tried against printable ASCII, the box-drawing block, two letter tables indexed
 * by code point and finally a list of single glyphs; whatever none of them takes becomes '?'. The
 * result is always one character, so a cell stays one cell wide.
 */
#include "tv/platform/ncurses/ascii_fallback.h"

#include <string_view>

namespace tv {

namespace {

// Base letters of U+00C0-U+00FF and U+0100-U+017F, one character per code point.
constexpr std::string_view kLatin1Letters =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy";
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTt"
    "Uu"
    "UuUuUuUuUuWwYyYZzZzZzs";
// The lookups index by code point minus the start of the range, without a bounds check. A missing
// letter would shift all later ones and let the last index run past the end.
static_assert(kLatin1Letters.size() == 0x40);
static_assert(kLatinExtendedA.size() == 0x80);

struct Glyph {
    char32_t ch;
    char ascii;
};

// Searched from the top after the ranges have been tried, so an entry within one of those ranges
// would never be reached.
constexpr Glyph kGlyphs[] = {
    // Shades, blocks and the scroll bar's marks.
    {U'░', '.'},
    {U'▒', ':'},
    {U'▓', '#'},
    {U'█', '#'},
    {U'▄', '_'},
    {U'▀', '-'},
    {U'■', '#'},
    {U'▬', '-'},
    {U'▲', '^'},
    {U'▼', 'v'},
    {U'►', '>'},
    {U'◄', '<'},
    {U'↑', '^'},
    {U'↓', 'v'},
    {U'→', '>'},
    {U'←', '<'},
    {U'↕', '|'},
    {U'↔', '-'},
    {U'↨', '|'},
    {U'•', '*'},
    {U'◘', '#'},
    {U'○', 'o'},
    {U'◙', 'o'},
    {U'☺', 'o'},
    {U'☻', 'o'},
    {U'♥', '*'},
    {U'♦', '*'},
    {U'♣', '*'},
    {U'♠', '*'},
    {U'♂', '*'},
    {U'♀', '*'},
    {U'♪', '*'},
    {U'♫', '*'},
    {U'☼', '*'},
    {U'‼', '!'},
    {U'¶', 'P'},
    {U'§', 'S'},
    {U'∟', '+'},
    {U'⌂', '^'},
    {U'√', 'v'},
    // Signs of the code page's upper half.
    {U'\u00A0', ' '},
    {U'¤', '*'},
    {U'¨', '"'},
    {U'°', 'o'},
    {U'´', '\''},
    {U'¸', ','},
    {U'˝', '"'},
    {U'˛', ','},
    {U'ˇ', 'v'},
    {U'˘', 'u'},
    {U'˙', '.'},
    {U'¬', '-'},
    {U'«', '<'},
    {U'»', '>'},
    {U'\u00AD', '-'},
};

bool inRange(char32_t ch, char32_t first, char32_t last) {
    return ch >= first && ch <= last;
}

// Expects a character from U+2500 to U+257F, since whatever is not listed here turns into '+'.
char boxGlyph(char32_t ch) {
    switch (ch) {
        case U'─':
        case U'━':
            return '-';
        case U'═':
            return '=';
        case U'│':
        case U'┃':
        case U'║':
            return '|';
        default:
            return '+';  // corners, tees and crossings
    }
}

}  // namespace

char asciiFallback(char32_t ch) {
    // Control characters and 0x7F fail this test and end as '?', so none of them is returned as it
    // is.
    if (ch >= 0x20 && ch < 0x7F) return static_cast<char>(ch);
    if (inRange(ch, 0x2500, 0x257F)) return boxGlyph(ch);
    if (inRange(ch, 0x00C0, 0x00FF)) return kLatin1Letters[ch - 0x00C0];
    // For example U+0119 (ę) gives index 0x19 = 25, which holds 'e'.
    if (inRange(ch, 0x0100, 0x017F)) return kLatinExtendedA[ch - 0x0100];
    for (const auto& g : kGlyphs)
        if (g.ch == ch) return g.ascii;
    return '?';
}

}  // namespace tv
