#pragma once

namespace schedule {

// "Import z pliku CSV...": asks for a *.csv file, reads and checks all of it, asks about duties that
// differ from the roster's, and stores the duties in the program's roster.
void ImportCsvFile();

// "Eksport do pliku CSV...": asks for a *.csv name and writes the whole roster there.
void ExportCsvFile();

}  // namespace schedule
