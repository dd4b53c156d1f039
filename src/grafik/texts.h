#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace grafik {

// "1 dyżur", "3 dyżury", "12 dyżurów" in UTF-8.
std::string dutiesText(std::size_t count);

// A name typed on the command line (UTF-8) as the program keeps typed names: code page 852, upper-cased.
// None when it holds a character that code page 852 lacks.
std::optional<std::string> typedName(std::string_view utf8);

}  // namespace grafik
