/*
 * Accepts the text only if all of it is one number in range.
 */
#include "tv/platform/ncurses/esc_delay.h"

#include <charconv>
#include <cstring>

namespace tv {

namespace {

constexpr int kMaxEscDelayMs = 10000;

}  // namespace

int EscDelayMs(const char* environmentValue) {
    if (environmentValue == nullptr) return kDefaultEscDelayMs;
    const char* end = environmentValue + std::strlen(environmentValue);
    int value = 0;
    const auto [rest, error] = std::from_chars(environmentValue, end, value);
    // from_chars skips no blanks and stops at the first non-digit, so "25ms" leaves rest before
    // end, while a number too big for int sets error.
    if (error != std::errc() || rest != end || rest == environmentValue || value < 0 ||
        value > kMaxEscDelayMs)
        return kDefaultEscDelayMs;
    return value;
}

}  // namespace tv
