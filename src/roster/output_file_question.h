#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace roster {

// The box in which the outputs of the program ask and report: wider than the usual message box, so that
// a path fits on its line. options as tv::messageBox takes them; gives the button pressed.
std::uint16_t wideMessageBox(std::string_view cp852Text, std::uint16_t options);

// Asked before an output of the program (an export, a door notice, a printout) is saved at path (as the
// file system holds it; the messages show it in code page 852): a data file of the folder (or a link to one),
// a directory or a read-only file is refused in an error box that says why; an existing file is replaced only
// when the question "Plik … już istnieje. Zastąpić?" is answered Tak. True when the save may go ahead.
bool outputMayBeSaved(const std::string& path);

// The file system's name for a file name typed in a dialog (code page 852); none, and the user told why in
// an error box, when the encoding of the system's names cannot hold one of its characters.
std::optional<std::string> typedFileName(std::string_view typed);

}  // namespace roster
