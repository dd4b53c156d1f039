#pragma once

#include <cerrno>
#include <string>

#include "formats/format_library.h"
#include "sys/result.h"

namespace formats {

// The code of every reason why the module cannot be used (missing, not loadable, of another version), so
// a caller can tell it from a fault in what it was given to read or write.
inline constexpr int kModuleUnusable = ELIBACC;

// The format libraries' table, the module opened on the first call and kept; or why it cannot be used
// (code page 852), the same answer on every later call.
sys::Result<const FormatLibrary*> formatLibrary();

// Opens the module at path, each call anew; formatLibrary() opens the one of formatModulePath().
sys::Result<const FormatLibrary*> openFormatLibrary(const std::string& path);

// Where the module is looked for: a program of the build tree takes the build's module, an installed one
// the module installed beside it (found from its own folder, so a moved installation still finds it).
std::string formatModulePath();

}  // namespace formats
