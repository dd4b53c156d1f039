/*
 * Translates single characters between code page 852 and the board's code, each function being the
 * inverse of the other. The ranges do not overlap: capitals keep 65-90, Polish capitals take 91-99
 * and the shifted signs 100-131.
 */
#include "display/display_code.h"

#include <array>

namespace display {

namespace {

// Code page 852 bytes of the Polish capitals, in the order of their codes from 91.
constexpr std::array<std::uint8_t, 9> kPolishCapitals = {0xA4, 0x8F, 0xA8, 0x9D, 0xE3,
                                                         0xE0, 0x97, 0xBD, 0x8D};

}  // namespace

std::optional<std::uint8_t> toDisplayCode(char ch) {
    // Where char is signed, bytes above 127 would be negative and never match the table without
    // this cast.
    const auto c = static_cast<std::uint8_t>(ch);
    if (c >= 'A' && c <= 'Z') return c;
    // '0' is 48 and becomes 115.
    if (c >= '!' && c <= '@') return static_cast<std::uint8_t>(c + kSignOffset);
    if (c == ' ') return kCodeBlank;
    for (std::size_t i = 0; i < kPolishCapitals.size(); ++i)
        if (kPolishCapitals[i] == c) return static_cast<std::uint8_t>(kFirstPolishCode + i);
    return std::nullopt;
}

std::optional<char> fromDisplayCode(std::uint8_t code) {
    if (code >= 'A' && code <= 'Z') return static_cast<char>(code);
    if (code >= '!' + kSignOffset && code <= kLastCode) return static_cast<char>(code - kSignOffset);
    if (code == kCodeBlank) return ' ';
    if (code >= kFirstPolishCode && code < kFirstPolishCode + kPolishCapitals.size())
        return static_cast<char>(kPolishCapitals[code - kFirstPolishCode]);
    return std::nullopt;
}

}  // namespace display
