/*
 * Checks that tv::EscDelayMs accepts whole numbers from 0 to 10000 and falls back to the default
 * for null, empty, negative, padded, suffixed or too large text.
 */
#include "tv/platform/ncurses/esc_delay.h"

#include <gtest/gtest.h>

namespace {

TEST(EscDelay, TakesTheEnvironmentsWholeMillisecondsOrTheDefault) {
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {nullptr, tv::kDefaultEscDelayMs},
        {"", tv::kDefaultEscDelayMs},
        {"100", 100},
        {"0", 0},
        {"10000", 10000},
        {"10001", tv::kDefaultEscDelayMs},
        {"-5", tv::kDefaultEscDelayMs},
        {"12ms", tv::kDefaultEscDelayMs},
        {" 12", tv::kDefaultEscDelayMs},
        {"abc", tv::kDefaultEscDelayMs},
        {"99999999999999999999", tv::kDefaultEscDelayMs},
    };
    // Pinned separately, because the fallback rows compare with the constant itself and would pass
    // whatever its value.
    EXPECT_EQ(tv::kDefaultEscDelayMs, 25);
    for (const auto& c : cases)
        EXPECT_EQ(tv::EscDelayMs(c.value), c.expected) << (c.value ? c.value : "(unset)");
}

}  // namespace
