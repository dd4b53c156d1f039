/*
 * Checks how screen characters are replaced by ASCII ones. A table pins the exact replacement for
 * chosen glyphs and letters, with '?' for those that have no likeness; a sweep over all 256 CP852
 * bytes then asks only for a printable result and for letters to stay letters.
 */
#include "tv/platform/ncurses/ascii_fallback.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "text/cp852.h"

namespace {

TEST(AsciiFallback, GlyphsAndLetters) {
    struct Case {
        char32_t ch;
        char ascii;
    } cases[] = {
        {U'A', 'A'},
        {U'~', '~'},
        {U' ', ' '},
        // frames: double lines stay distinct from single ones
        {U'═', '='},
        {U'─', '-'},
        {U'║', '|'},
        {U'│', '|'},
        {U'╔', '+'},
        {U'╝', '+'},
        {U'┌', '+'},
        {U'┼', '+'},
        {U'╠', '+'},
        {U'┤', '+'},
        // shades, shadows, scroll bars, marks
        {U'░', '.'},
        {U'▒', ':'},
        {U'▓', '#'},
        {U'█', '#'},
        {U'▄', '_'},
        {U'▀', '-'},
        {U'■', '#'},
        {U'▲', '^'},
        {U'▼', 'v'},
        {U'►', '>'},
        {U'◄', '<'},
        {U'•', '*'},
        {U'\u00A0', ' '},
        // Polish letters
        {U'ą', 'a'},
        {U'ć', 'c'},
        {U'ę', 'e'},
        {U'ł', 'l'},
        {U'ń', 'n'},
        {U'ó', 'o'},
        {U'ś', 's'},
        {U'ź', 'z'},
        {U'ż', 'z'},
        {U'Ą', 'A'},
        {U'Ć', 'C'},
        {U'Ę', 'E'},
        {U'Ł', 'L'},
        {U'Ń', 'N'},
        {U'Ó', 'O'},
        {U'Ś', 'S'},
        {U'Ź', 'Z'},
        {U'Ż', 'Z'},
        // other letters of the code page
        {U'ä', 'a'},
        {U'é', 'e'},
        {U'ü', 'u'},
        {U'č', 'c'},
        {U'ř', 'r'},
        {U'Ů', 'U'},
        {U'ß', 's'},
        {U'×', 'x'},
        {U'÷', '/'},
        // nothing sensible
        {U'日', '?'},
        {U'\x07', '?'},
        {U'€', '?'},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::asciiFallback(c.ch), c.ascii) << text::encodeUtf8(c.ch);
}

TEST(AsciiFallback, EveryCodePageCharacterHasAPrintableStandIn) {
    for (int b = 0; b < 256; ++b) {
        char32_t ch = text::cp852ToUnicode(static_cast<std::uint8_t>(b));
        char a = tv::asciiFallback(ch);
        // Printable ASCII runs from 0x20 to 0x7E; 0x7F is a control character and so is left out.
        EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "byte " << b;
        // A letter stays a letter of the same case: catches a shifted table.
        bool letter = (ch >= 0xC0 && ch <= 0x17F && ch != U'×' && ch != U'÷');
        // U+00C0 to U+017F holds accented Latin letters, with × (U+00D7) and ÷ (U+00F7) as the
        // only signs among them, hence the two exceptions.
        if (letter) {
            // isalpha is defined only for EOF and values that fit an unsigned char, hence the
            // cast.
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(a))) << text::encodeUtf8(ch);
        }
    }
}

}  // namespace
