/*
 * Translates between characters and the scan codes in BIOS key words. One table of letter rows
 * serves both directions: letterScan searches it for a letter, and altLetterOf turns a scan code
 * back into one. Zero means no match throughout.
 */
#include "tv/core/keys.h"

#include <cctype>
#include <string_view>

namespace tv {

namespace {

// The letters in the order of their scan codes: QWERTY rows of the PC keyboard.
struct LetterRow {
    std::uint8_t firstScan;
    std::string_view letters;
};
constexpr LetterRow kLetterRows[] = {{0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}};

std::uint8_t letterScan(char upper) {
    for (const auto& row : kLetterRows) {
        auto pos = row.letters.find(upper);
        // Scan codes run on without gaps inside a row, so the position is the offset: E is at 2 in
        // the first row, 0x10 + 2 = 0x12.
        if (pos != std::string_view::npos) return static_cast<std::uint8_t>(row.firstScan + pos);
    }
    return 0;
}

}  // namespace

std::uint16_t altKeyFor(char letter) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    std::uint8_t scan = letterScan(upper);
    return scan ? static_cast<std::uint16_t>(scan << 8) : kbNoKey;
}

char altLetterOf(std::uint16_t keyCode) {
    // An Alt letter has no character in its low byte; a nonzero one means a typed character, even
    // if the scan code is a letter's.
    if ((keyCode & 0xFF) != 0) return 0;
    std::uint8_t scan = static_cast<std::uint8_t>(keyCode >> 8);
    for (const auto& row : kLetterRows) {
        if (scan >= row.firstScan && scan < row.firstScan + row.letters.size())
            return row.letters[scan - row.firstScan];
    }
    return 0;
}

std::uint8_t scanCodeOf(char ch) {
    if (std::isalpha(static_cast<unsigned char>(ch)))
        return letterScan(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    constexpr std::string_view digits = "1234567890";
    // The 0 stands last, as its key follows the 9: '1' gives 0x02, '0' gives 0x0B.
    if (auto pos = digits.find(ch); pos != std::string_view::npos)
        return static_cast<std::uint8_t>(0x02 + pos);
    switch (ch) {
        case ' ':
            return 0x39;
        case '-':
            return 0x0C;
        case '=':
        case '+':
            return 0x0D;
        case '.':
            return 0x34;
        case ',':
            return 0x33;
        default:
            return 0;
    }
}

}  // namespace tv
