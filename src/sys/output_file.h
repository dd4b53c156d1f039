#pragma once

#include <string>
#include <string_view>

namespace sys {

// Whether a file name (the last part of a path) is one of the files a data folder keeps for the
// programs: the settings, the pharmacy list and its details (apteki.csv), the own-duty text, the folder's
// lock, any roster (*.dyz: the roster, the recovery file, older rosters) and the help pages (*.hlp), in
// any letter case, as DOS disks bring them. No output of the programs (an export, a printout, a door notice)
// ever replaces one.
bool isDataFileName(std::string_view name);

// What saving an output file at path would do, looked at before anything is made.
enum class OutputKind {
    New,         // nothing is there: the save makes the file
    Existing,    // a regular file is there, and the save would replace it
    DataFile,    // the path, or a link on the way to its file, names a data file: refused
    Unwritable,  // a directory, a device or a read-only file is there: refused
};

struct OutputCheck {
    OutputKind kind = OutputKind::New;
    std::string reason;  // why it is refused, code page 852: "to plik danych programu"
};

// Links are followed as the save follows them, so a link of any name that leads to a data file is
// refused with the data file itself.
OutputCheck checkOutputFile(const std::string& path);

// Whether a roster saved at path would replace one of the data files that hold no roster (the settings,
// the pharmacy list, the own-duty text, the lock, a help page), named so or reached through a link of
// any name. A roster save may replace a roster (*.dyz), and may go through a link to one.
bool replacesOtherDataFile(const std::string& path);

}  // namespace sys
