/*
 * Checks the case-folding helpers for bytes, whole strings and endings, where just the 26 ASCII
 * capitals fold and bytes from 0x80 up have to match exactly. The first test covers the
 * single-byte rule that the two table tests then apply to names.
 */
#include "sys/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AsciiCase, LowersOnlyTheAsciiCapitals) {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        // 'A' (65) gives 'a' (97). The neighbours '@' (64) and '[' (91) come back unchanged, as do
        // bytes from 128 up, which are negative where char is signed.
        const char expected = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : c;
        EXPECT_EQ(sys::asciiLower(c), expected) << "byte " << byte;
    }
}

TEST(AsciiCase, ComparesNamesCopiedFromADosDisk) {
    struct Case {
        std::string a;
        std::string b;
        bool equal;
    } cases[] = {
        {"LISTA.APT", "lista.apt", true},
        {"Dyz0A.HLP", "dyz0a.hlp", true},
        {"", "", true},
        {"lista.apt", "lista.ap", false},
        {"@[`{", "@[`{", true},
        {"@", "`", false},  // the neighbours of the letters are no pair
        {"[", "{", false},
        // Code page 852: Ą 0xA4 / ą 0xA5, Ł 0x9D / ł 0x88, Ó 0xE0 / ó 0xA2 stay apart.
        {"\xA4", "\xA5", false},
        {"W\x9D"
         "ASNE.APT",
         "w\x88"
         "asne.apt",
         false},
        {"\xE0", "\xA2", false},
        {"\x9D\xE0\x44\x8D.APT", "\x9D\xE0\x64\x8D.apt",
         true},  // the same letters, the ASCII ones in another case
    };
    // Both argument orders are tried, so the shorter name of a pair such as "lista.apt" and
    // "lista.ap" stands once on each side.
    for (const Case& c : cases) {
        EXPECT_EQ(sys::equalIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(sys::equalIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

// An empty ending fits any text in the table, even an empty one, while a text shorter than the
// ending never does.
TEST(AsciiCase, FindsAnEndingWhateverItsCase) {
    struct Case {
        const char* text;
        const char* end;
        bool ends;
    } cases[] = {
        {"MARZEC.DYZ", ".dyz", true},
        {"marzec.dyz", ".DYZ", true},
        {".dyz", ".dyz", true},
        {"dyz", ".dyz", false},
        {"marzec.dyzx", ".dyz", false},
        {"marzec", "", true},
        {"", "", true},
        {"", ".dyz", false},
        {"grafik.\xA4", ".\xA5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::endsWithIgnoringAsciiCase(c.text, c.end), c.ends) << c.text << " / " << c.end;
}

}  // namespace
