#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace grafik {

// The most characters of an argument or a file's text that a message quotes.
inline constexpr std::size_t kShownCharacters = 60;

// An argument (or a path) as a one-line message quotes it: at most its first 60 characters, then "…";
// control characters and bytes that are no UTF-8 shown as \xNN.
std::string shown(std::string_view argument);

}  // namespace grafik

namespace grafik {

// "1 dyżur", "3 dyżury", "12 dyżurów" in UTF-8.
std::string dutiesText(std::size_t count);

// A name typed on the command line (UTF-8) as the program keeps typed names: code page 852, upper-cased.
// None when it holds a character that code page 852 lacks.
std::optional<std::string> typedName(std::string_view utf8);

}  // namespace grafik
