#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// The most characters of an argument, a path or a file's field that a message quotes.
inline constexpr std::size_t kQuotedCharacters = 60;

// The encoding of the text quoted, and so of the message it goes into.
enum class Encoding { Utf8, Cp852 };

// Outside text (a command-line argument, a path, a field of a file) as a one-line message quotes it, by
// one rule for every program: its first 60 characters, then an ellipsis ("…" in UTF-8, "..." in code
// page 852, which has no such character); C0 control characters, DEL and (in UTF-8) C1 control characters
// and bytes of no character as \xNN, one escape per byte, so nothing quoted can move a terminal's cursor,
// change its state or break the line.
std::string quoted(std::string_view text, Encoding encoding = Encoding::Utf8);

}  // namespace text
