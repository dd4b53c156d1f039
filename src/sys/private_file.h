#pragma once

#include <string>
#include <string_view>

#include "sys/result.h"

namespace sys {

// Writes bytes to a new file that only this user can reach, for a file that does not belong in the data
// folder (a PDF for the printer while the program holds the folder): in $XDG_RUNTIME_DIR when it is a
// folder of this user's that nobody else may enter, as name with six random characters before its
// extension ("grafik-2027-03-Ab12Cd.pdf"); else in a new folder of its own, mode 0700, made in the
// system's folder for temporary files ("/tmp/dyzury-Xy34Zw/grafik-2027-03.pdf"). The file is created
// new (never a name that exists, never through a link), mode 0600. Gives its path.
Result<std::string> writePrivateFile(std::string_view name, std::string_view bytes);

}  // namespace sys
