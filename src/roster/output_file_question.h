#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace roster {

// Asked before an output of the program (an export, a door notice, a printout) is saved at path (as the
// file system holds it; the messages show it in code page 852): a data file of the folder (or a link to one),
// a directory or a read-only file is refused in an error box that says why; an existing file is replaced only
// when the question "Plik … już istnieje. Zastąpić?" is answered Tak. True when the save may go ahead.
bool outputMayBeSaved(const std::string& path);

// The file system's name for a file name typed in a dialog (code page 852); none, and the user told why in
// an error box, when the encoding of the system's names cannot hold one of its characters.
std::optional<std::string> typedFileName(std::string_view typed);

}  // namespace roster
