#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "roster/duty_record.h"

namespace roster {

inline constexpr std::size_t kDateTextLength = 10;

// "%2d.%2d.%4d", each number right-aligned and blank-filled, a longer one cut to its rightmost characters:
// always 10 characters, for example " 5. 3.2024".
std::string FormatDutyDate(const DutyDate& date);

// Reads a date from fixed places of a date text: Day from characters 1-2, Month from 4-5, Year from 7-10.
// A field past the end of the text is shorter or empty; a field that is not a number gives 0.
DutyDate ParseDutyDate(std::string_view text);

// A number as typed: leading blanks, an optional sign, then decimal digits or '$' and hexadecimal digits,
// and nothing after them. None for anything else, and for a value that does not fit in 32 bits.
std::optional<std::int32_t> parseInteger(std::string_view text);

}  // namespace roster
