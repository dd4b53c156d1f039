/*
 * Converts duty dates to and from fixed-place text and reads typed integers. ParseDutyDate cuts
 * the text where FormatDutyDate puts the numbers, and parseInteger skips the blanks used as
 * padding.
 */
#include "roster/date_text.h"

#include <limits>

namespace roster {

namespace {

// The number right-aligned in width characters, keeping its rightmost characters when it is longer.
void appendField(std::string& out, std::int32_t value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        out.append(width - digits.size(), ' ');
    else
        digits.erase(0, digits.size() - width);
    out += digits;
}

std::int32_t fieldValue(std::string_view text, std::size_t first, std::size_t length) {
    // substr throws when its start lies past the end, so a short text is caught first: " 5. 3"
    // gives Year 0.
    if (first >= text.size()) return 0;
    return parseInteger(text.substr(first, length)).value_or(0);
}

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    // Comparing with the base refuses letters in decimal: 'A' is 10, which is a digit in base 16
    // but not in base 10.
    return v < base ? v : -1;
}

}  // namespace

std::string FormatDutyDate(const DutyDate& date) {
    std::string text;
    text.reserve(kDateTextLength);
    appendField(text, date.Day, 2);
    text += '.';
    appendField(text, date.Month, 2);
    text += '.';
    appendField(text, date.Year, 4);
    return text;
}

DutyDate ParseDutyDate(std::string_view text) {
    text = text.substr(0, kDateTextLength);
    // The separators at places 2 and 5 are skipped unread. Without padding the fields shift:
    // "5.3.2024" reads as 0, 0 and 24.
    return {fieldValue(text, 0, 2), fieldValue(text, 3, 2), fieldValue(text, 6, 4)};
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    int base = 10;
    if (pos < text.size() && text[pos] == '$') {
        base = 16;
        ++pos;
    }
    if (pos == text.size()) return std::nullopt;

    // Accumulate the magnitude in 64 bits; anything beyond the 32-bit range is refused, as is any
    // character that is not a digit of the base.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = digitValue(text[pos], base);
        if (digit < 0) return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so the next step starts from at most 2147483648 and cannot
        // overflow 64 bits, however long the text.
        if (magnitude > limit) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // The limit above lets 2147483648 through for the sake of -2147483648; without the minus sign
    // it is refused here.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace roster
