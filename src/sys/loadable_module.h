#pragma once

#include <string>

#include "sys/result.h"

namespace sys {

// Whether the file at path is a whole shared object of this program's kind (a regular file with an ELF
// header, as long as its headers say); a cut or foreign file gives ENOEXEC, one that cannot be opened its
// errno. moduleSymbol checks this first: the loader kills the program (SIGBUS) on a truncated file.
Status checkSharedObject(const std::string& path);

// Opens the shared module at path (once per process: it stays loaded until exit) and gives the address of
// one of its symbols, or a reason in code page 852 naming the file.
Result<void*> moduleSymbol(const std::string& path, const char* symbol);

// The folder holding the running program, without a trailing slash; empty when the system does not say.
std::string executableFolder();

}  // namespace sys
