#pragma once

#include <string_view>

namespace sys {

// DOS upper-cased only the ASCII letters of a file name; every other byte, a code page 852 letter
// included, stands for itself. Names copied from a DOS disk compare with the program's own this way.

// c with A-Z made a-z, any other byte as it is.
char asciiLower(char c);

// Whether a and b are the same name but for the case of ASCII letters.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

// Whether text ends with end but for the case of ASCII letters.
bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view end);

}  // namespace sys
