#pragma once

#include <cstdint>
#include <optional>

namespace display {

// The board's character code. Capitals A-Z go as they are, '!' to '@' (punctuation, digits, signs) as
// their code plus 67, the blank as 32, and the nine Polish capitals as 91-99 in the order
// Ą Ć Ę Ł Ń Ó Ś Ż Ź. Every code lies in 32-131, below the frame's control bytes.
inline constexpr std::uint8_t kCodeBlank = 32;
inline constexpr std::uint8_t kSignOffset = 67;
inline constexpr std::uint8_t kFirstPolishCode = 91;
inline constexpr std::uint8_t kLastCode = 131;

// The code of a code page 852 character, or nothing: small letters and all other characters have none.
std::optional<std::uint8_t> toDisplayCode(char ch);
// The code page 852 character of a display code, or nothing for a byte that is no code.
std::optional<char> fromDisplayCode(std::uint8_t code);

}  // namespace display
