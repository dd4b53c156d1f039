#pragma once

#include <string>
#include <string_view>

namespace text {

// A message (UTF-8) as it follows a program's name and a colon on standard error: its first word in small
// letters when it is an ordinary capitalised word ("Lista dyżurów kończy się" → "lista dyżurów kończy
// się", "Łącze" → "łącze"); a word in capitals ("COM1", "PDF") and anything else stay as they are.
std::string afterProgramName(std::string_view message);

}  // namespace text
