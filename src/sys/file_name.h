#pragma once

#include <string>
#include <string_view>

#include "sys/result.h"

namespace sys {

// File names between the program's text (code page 852, one byte a character) and the file system, which
// holds names in the encoding of the locale in force (LC_CTYPE; UTF-8 in practice). The C and POSIX
// locales declare nothing past ASCII: names are taken as UTF-8 there, as the rest of the system writes
// them. ASCII names are the same bytes either way.

// The file system's bytes for a name typed as code page 852 text. An error when the locale's encoding
// has no bytes for one of its characters (never so in UTF-8).
Result<std::string> fileSystemName(std::string_view cp852);

// A file system name as code page 852 text for the screen. A character the code page cannot show, and
// a byte that is no character of the locale's encoding, each become '?': the text is for showing only,
// the name itself is what reaches the file.
std::string shownFileName(std::string_view name);

}  // namespace sys
