#pragma once

#include <string>

#include "sys/result.h"

namespace sys {

// Opens the shared module at path (once per process: it stays loaded until exit) and gives the address of
// one of its symbols, or a reason in code page 852 naming the file.
Result<void*> moduleSymbol(const std::string& path, const char* symbol);

// The folder holding the running program, without a trailing slash; empty when the system does not say.
std::string executableFolder();

}  // namespace sys
