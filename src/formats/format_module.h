#pragma once

#include <cerrno>
#include <string>

#include "formats/format_library.h"
#include "sys/result.h"

namespace formats {

// The error code (ELIBACC) of every failure to use the module (missing, not loadable, another version), so
// that a caller tells it from an error in the data it was given to read or write.
inline constexpr int kModuleUnusable = ELIBACC;

// The module's table. The first call opens the module and keeps it loaded; its result, a failure with its
// reason in code page 852 included, is kept too, so every later call gives the same answer.
sys::Result<const FormatLibrary*> formatLibrary();

// Opens the module at path on every call (tests use it on broken modules); formatLibrary() opens
// formatModulePath() once.
sys::Result<const FormatLibrary*> openFormatLibrary(const std::string& path);

// Where the module is: for a program inside the build tree, the build's module; otherwise the installed
// one, found relative to the folder of /proc/self/exe, so a moved installation still finds it.
std::string formatModulePath();

}  // namespace formats
