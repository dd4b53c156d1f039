#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace grafik {

// An argument as it may be quoted in a one-line message: control characters shown as \xNN.
std::string shown(std::string_view argument);

// "1 dyżur", "3 dyżury", "12 dyżurów": a count with the noun in its Polish form.
std::string dutiesText(std::size_t count);

}  // namespace grafik
