/*
 * Compares names byte by byte with only A-Z folded and no locale involved, so bytes from 128 up
 * must match exactly.
 */
#include "sys/ascii_case.h"

namespace sys {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view end) {
    // The size test must come first: the subtraction would wrap and substr would throw.
    return text.size() >= end.size() && equalIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

}  // namespace sys
