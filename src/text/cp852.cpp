/*
 * Converts text between UTF-8 and code page 852 at run time, one character at a time, through the
 * table and decoder of the header.
 */
#include "text/cp852.h"

namespace text {

// The character's range picks one to four bytes; U+017C takes two, 0xC5 0xBC.
std::string encodeUtf8(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

std::string utf8ToCp852(std::string_view utf8) {
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // decodeUtf8 moves pos on by at least one byte even for malformed input, so the loop ends;
        // its U+FFFD has no byte and is dropped.
        int b = unicodeToCp852(decodeUtf8(utf8, pos));
        if (b >= 0) out += static_cast<char>(b);
    }
    return out;
}

std::string cp852ToUtf8(std::string_view cp852) {
    std::string out;
    for (char c : cp852) out += encodeUtf8(cp852ToUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

}  // namespace text
