// The date text: parsing any typed text, formatting any stored date, and the number reader behind both.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "roster/date_text.h"

namespace {

// The number reader's rules written out plainly: blanks, a sign, '$' for hexadecimal, digits of the base
// and nothing else, the value within 32 bits.
std::optional<std::int32_t> plainInteger(std::string_view text) {
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos) return std::nullopt;
    text.remove_prefix(pos);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    const char* digits = base == 10 ? "0123456789" : "0123456789abcdefABCDEF";
    if (text.find_first_not_of(digits) != std::string_view::npos) return std::nullopt;
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    constexpr std::uint64_t maxPositive = std::numeric_limits<std::int32_t>::max();
    if (magnitude > maxPositive + (negative ? 1 : 0)) return std::nullopt;
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

bool within(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return v >= lo && v <= hi;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::bytesOf(data, size);

    FUZZ_CHECK(roster::parseInteger(text) == plainInteger(text));

    // Whatever was typed gives some date, and that date formats to the fixed ten characters.
    const roster::DutyDate parsed = roster::ParseDutyDate(text);
    FUZZ_CHECK(roster::FormatDutyDate(parsed).size() == roster::kDateTextLength);

    // Any stored date: its text parses to a date whose numbers fit their fields (a cut number may keep
    // a leading zero, so the text itself can change), and to the date itself where the numbers fit.
    if (size >= 12) {
        roster::DutyDate date;
        std::memcpy(&date.Day, data, 4);
        std::memcpy(&date.Month, data + 4, 4);
        std::memcpy(&date.Year, data + 8, 4);
        const std::string shown = roster::FormatDutyDate(date);
        FUZZ_CHECK(shown.size() == roster::kDateTextLength);
        FUZZ_CHECK(shown[2] == '.' && shown[5] == '.');
        const roster::DutyDate back = roster::ParseDutyDate(shown);
        FUZZ_CHECK(within(back.Day, -9, 99) && within(back.Month, -9, 99) && within(back.Year, -999, 9999));
        FUZZ_CHECK(roster::ParseDutyDate(roster::FormatDutyDate(back)) == back);
        if (within(date.Day, -9, 99) && within(date.Month, -9, 99) && within(date.Year, -999, 9999))
            FUZZ_CHECK(back == date);
    }
    return 0;
}
