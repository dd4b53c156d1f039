/*
 * Upper-cases names through a 256-entry table built at compile time, one lookup per byte.
 */
#include "pharmacies/upper_case_name.h"

#include <array>
#include <cstdint>

namespace pharmacies {

namespace {

struct LetterPair {
    std::uint8_t lower;
    std::uint8_t upper;
};

// ą ć ę ł ń ó ś ź ż and their capitals in code page 852.
constexpr std::array<LetterPair, 9> kPolishLetters = {{
    {0xA5, 0xA4},
    {0x86, 0x8F},
    {0xA9, 0xA8},
    {0x88, 0x9D},
    {0xE4, 0xE3},
    {0xA2, 0xE0},
    {0x98, 0x97},
    {0xAB, 0x8D},
    {0xBE, 0xBD},
}};

constexpr std::array<std::uint8_t, 256> makeTable() {
    // Starts as the identity so unlisted bytes map to themselves; the later loops overwrite only
    // small letters, for example 0x61 to 0x41 and 0xA5 to 0xA4.
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
    for (int b = 'a'; b <= 'z'; ++b) table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b - 0x20);
    for (const auto& p : kPolishLetters) table[p.lower] = p.upper;
    return table;
}

constexpr std::array<std::uint8_t, 256> kUpper = makeTable();

}  // namespace

void UpperCaseName(std::string& name) {
    // Without the unsigned cast a signed char such as 0xA5 would become a negative index.
    for (char& c : name) c = static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
}

}  // namespace pharmacies
