#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/result.h"

namespace sys {

// Every save writes a hidden temporary file beside its target and renames it over the target; a save cut
// short (a crash, kill -9, a power cut) leaves that file behind. Its name is the target's with a dot in
// front and a mark of the program's own behind: ".lista.apt.dyzury-Ab12Cd".
inline constexpr std::string_view kTemporaryMark = ".dyzury-";

// A temporary file's name for target name base, its six random characters filled in: the save creates
// it itself, relative to the folder it holds open, and tries another name when this one is taken.
std::string temporaryName(std::string_view base);

// Six random characters of the same alphabet, for any name that must not be guessed.
std::string randomNameCharacters();

// The one way a file is made under a name that must be new (opened with O_EXCL): make is called with
// names from freshName until it succeeds, or fails with an error other than EEXIST (the name is taken)
// or EINTR, or 100 names were taken one after another, which means something is wrong (EEXIST then).
Status makeUnderFreshName(const std::function<std::string()>& freshName,
                          const std::function<Status(const std::string& name)>& make);

// Whether a directory entry's name is one of the program's temporary files: those of today's pattern,
// and those an earlier version left beside a data file (".dyzury.dyz.x3Kq9Z"). Nothing else matches,
// so a pharmacy's own hidden files are never taken for one.
bool isTemporaryFileName(std::string_view name);

// The program's temporary files in dir ("" is the current directory): regular files only, links left
// alone, in name order.
std::vector<std::string> findTemporaryFiles(const std::string& dir = {});

// Removes them; the caller holds the directory's lock, so no save of another copy is under way.
// Returns how many were removed.
std::size_t removeTemporaryFiles(const std::string& dir = {});

// For the command-line tools: when dir holds any, takes the directory's lock for the moment of removing
// them, and leaves them when a running program holds it (that program removes them itself).
std::size_t removeTemporaryFilesUnderLock(const std::string& dir = {});

}  // namespace sys
