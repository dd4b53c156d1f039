#include "text/message_line.h"

#include <array>
#include <cstdint>
#include <utility>

namespace text {

namespace {

// The Polish capitals outside ASCII (two UTF-8 bytes each) and their small letters.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kPolishCapitals{{
    {"Ą", "ą"},
    {"Ć", "ć"},
    {"Ę", "ę"},
    {"Ł", "ł"},
    {"Ń", "ń"},
    {"Ó", "ó"},
    {"Ś", "ś"},
    {"Ź", "ź"},
    {"Ż", "ż"},
}};

constexpr std::array<std::string_view, 9> kPolishSmall{"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż"};

// The length of the capital at the start of text and its small letter; 0 when it starts with none.
std::size_t capitalAt(std::string_view text, std::string& small) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        small = std::string(1, static_cast<char>(text[0] - 'A' + 'a'));
        return 1;
    }
    for (const auto& [capital, letter] : kPolishCapitals) {
        if (text.starts_with(capital)) {
            small = letter;
            return capital.size();
        }
    }
    return 0;
}

bool smallAt(std::string_view text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') return true;
    for (std::string_view letter : kPolishSmall)
        if (text.starts_with(letter)) return true;
    return false;
}

}  // namespace

std::string afterProgramName(std::string_view message) {
    std::string small;
    const std::size_t length = capitalAt(message, small);
    if (length == 0 || !smallAt(message.substr(length))) return std::string(message);
    return small + std::string(message.substr(length));
}

}  // namespace text
