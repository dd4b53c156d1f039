#pragma once

#include <string_view>

namespace text {

// text without the blanks (spaces and tabs) before and after it: a value typed or read with blanks
// around it means the same value. A view into text; empty when text holds only blanks.
std::string_view trimmed(std::string_view text);

}  // namespace text
