#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace schedule {

// The file dialog of the spreadsheet import and export: the roster's file dialog under title, listing
// the spreadsheets of the current directory it may read or write (*.csv and *.xlsx, and *.ods when not
// saving). Gives the chosen name as the file system holds it, or nothing when the user cancelled or (told
// why in the usual box) chose no name or an entry that is no plain file. When saving, it opens with the
// cursor in an empty line, ready for a new name.
std::optional<std::string> chooseSheetFile(std::string_view title, bool saving);

// "Import z arkusza...": asks for a *.csv, *.xlsx or *.ods file, reads and checks all of it (a workbook's
// first sheet with a header), asks about duties that differ from the roster's, and stores the duties in
// the program's roster.
void ImportCsvFile();

}  // namespace schedule
