#pragma once

#include <string>
#include <string_view>

namespace sys {

// The name under which a file the program knows by a fixed name (apteka.ini, lista.apt, dyzury.dyz,
// wlasne.apt, the help pages) is kept in dir ("" is the current directory). Files copied from a DOS
// disk or a FAT stick arrive upper-case, so letters are matched without regard to case: an entry
// spelt exactly as name wins, then the first other spelling in byte order. With no such entry, or a
// directory that cannot be read, the answer is name itself, the name a new file gets. Reading and
// writing under the name found keeps one file, never a twin in another case.
std::string findFixedFileName(std::string_view name, const std::string& dir = {});

// dir joined with the name findFixedFileName finds there; the bare name when dir is empty.
std::string fixedFilePath(std::string_view name, const std::string& dir = {});

}  // namespace sys
