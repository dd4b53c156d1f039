#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace text {

// Code page 852 as Unicode: 0x00-0x1F and 0x7F are the PC glyphs, so no byte of data is a control character
// on the terminal; 0x80-0xFF are the Central European letters and line glyphs.
inline constexpr std::array<char16_t, 256> kCp852ToUnicode = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20-0x7E are ASCII, filled in below by the constexpr initialiser; 0x7F is the house glyph.
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C,
    0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039,
    0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046,
    0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060,
    0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D,
    0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A,
    0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106, 0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6,
    0x013D, 0x013E, 0x015A, 0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D, 0x00E1, 0x00ED,
    0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E, 0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB,
    0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A, 0x015E, 0x2563, 0x2551, 0x2557,
    0x255D, 0x017B, 0x017C, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103, 0x255A,
    0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147,
    0x00CD, 0x00CE, 0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580, 0x00D3, 0x00DF, 0x00D4,
    0x0143, 0x0144, 0x0148, 0x0160, 0x0161, 0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158,
    0x0159, 0x25A0, 0x00A0};

constexpr char32_t cp852ToUnicode(std::uint8_t byte) {
    return kCp852ToUnicode[byte];
}

// The upper half's characters with their bytes, in the characters' order (a character the half holds
// twice with its lower byte first), so that a character's byte is found in a few steps.
using Cp852Entry = std::pair<char32_t, std::uint8_t>;
constexpr std::array<Cp852Entry, 128> cp852ByCharacter() {
    std::array<Cp852Entry, 128> entries{};
    for (std::size_t b = 0; b < entries.size(); ++b)
        entries[b] = {kCp852ToUnicode[0x80 + b], static_cast<std::uint8_t>(0x80 + b)};
    std::sort(entries.begin(), entries.end());
    return entries;
}

inline constexpr std::array<Cp852Entry, 128> kCp852ByCharacter = cp852ByCharacter();

// The code page 852 byte of a Unicode character, or -1. Control characters and the PC glyphs map to -1:
// only printable text (0x20-0x7E and the upper half) has a byte.
constexpr int unicodeToCp852(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return static_cast<int>(ch);
    const auto it = std::lower_bound(kCp852ByCharacter.begin(), kCp852ByCharacter.end(), Cp852Entry{ch, 0});
    return it != kCp852ByCharacter.end() && it->first == ch ? it->second : -1;
}

// The ASCII character that stands in for a typographic one the code page lacks, as keyboard layouts and
// pasted text give them: the dashes U+2010-U+2015 and the minus sign U+2212 for '-'. 0 for any other.
constexpr char asciiStandIn(char32_t ch) {
    return (ch >= 0x2010 && ch <= 0x2015) || ch == 0x2212 ? '-' : 0;
}

// Decodes one UTF-8 sequence at text[pos], advancing pos; malformed input yields U+FFFD.
constexpr char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(pos);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || pos + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
        ++pos;
        return 0xFFFD;
    }
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int i = 1; i <= extra; ++i) {
        unsigned char cc = byte(pos + static_cast<std::size_t>(i));
        if ((cc & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// The length of the well-formed UTF-8 sequence at text[pos], 0 when none starts there: no overlong forms,
// no surrogates, nothing past U+10FFFF.
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos);

// Runtime conversions. Characters without a code page 852 byte are dropped (utf8ToCp852) or written as
// U+FFFD; cp852ToUtf8 shows control bytes as their PC glyphs.
std::string utf8ToCp852(std::string_view utf8);
std::string cp852ToUtf8(std::string_view cp852);
std::string encodeUtf8(char32_t ch);

// A UTF-8 string literal turned into code page 852 bytes at compile time: "Dyżur"_cp.
template <std::size_t N>
struct Utf8Literal {
    char text[N]{};
    constexpr Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

template <std::size_t N>
struct Cp852Text {
    char bytes[N]{};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {bytes, size}; }
};

template <std::size_t N>
consteval Cp852Text<N> toCp852Literal(const char (&utf8)[N]) {
    Cp852Text<N> out;
    std::string_view in(utf8, N - 1);
    std::size_t pos = 0;
    while (pos < in.size()) {
        char32_t cp = decodeUtf8(in, pos);
        // Control characters (line breaks, the centring mark of static texts) stay as they are.
        int b = cp < 0x20 ? static_cast<int>(cp) : unicodeToCp852(cp);
        if (b < 0) throw std::logic_error("character without a code page 852 byte");
        out.bytes[out.size++] = static_cast<char>(b);
    }
    return out;
}

template <Utf8Literal S>
struct Cp852Storage {
    static constexpr auto value = toCp852Literal(S.text);
};

inline namespace literals {
template <Utf8Literal S>
constexpr std::string_view operator""_cp() {
    return Cp852Storage<S>::value.view();
}
}  // namespace literals

}  // namespace text
