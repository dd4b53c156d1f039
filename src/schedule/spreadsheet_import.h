#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "schedule/details_table.h"
#include "schedule/duty_table.h"
#include "sys/result.h"

namespace schedule {

// What a file of duties is, found from its first bytes (and a ZIP package's part names), not its name.
enum class DutyFileKind { Csv, Xlsx, Ods };

// The most a spreadsheet's parts may take unpacked: a county's year is a few hundred kilobytes, and a
// small file that unpacks to gigabytes is refused before anything is unpacked.
inline constexpr std::uint64_t kMaxUnpackedBytes = 64u << 20;
// The most rows a sheet may reach, and cells a workbook may hold (merged ranges counted cell by cell).
inline constexpr std::uint32_t kMaxSheetRows = 200000;
inline constexpr std::uint64_t kMaxWorkbookCells = 2000000;

// The sheet a command names: by its name, or else by its number from 1; empty for the first sheet that
// has a header.
struct SheetChoice {
    std::string sheet;  // code page 852
};

// The kind of a file's bytes, or why it is no file of duties: a ZIP package that is no workbook or
// unpacks past the limit, an encrypted workbook, a workbook of the old binary format, a file whose name
// says .xlsx, .ods or .xls but which is none (messages in code page 852).
sys::Result<DutyFileKind> dutyFileKind(std::string_view bytes, std::string_view fileName);

// Reads the duties of a sheet of a workbook. Its rows go to readDutyTable from its header, the first
// row whose cells all name columns readDutyTable knows, one of them a date ("Od" or "Data"); title and
// empty rows above it are skipped, and a sheet without one is refused. A date cell is read as its date,
// a number as its digits, a text as it is. Messages name the sheet and the row: "arkusz "Styczeń",
// wiersz 5: ...".
sys::Result<TableDuties> readSpreadsheetDuties(std::string_view bytes, DutyFileKind kind,
                                               const SheetChoice& choice, std::uint8_t mode);

// Reads a file of duties of any kind: a CSV file as readCsvDuties reads it, a workbook as above.
sys::Result<TableDuties> readDutyFile(std::string_view bytes, std::string_view fileName,
                                      const SheetChoice& choice, std::uint8_t mode);

// Reads a county's table of pharmacies from a sheet of a workbook as above, its header the first row
// with a "Nazwa" (or "Nazwa i adres apteki") column, its rows taken as readDetailsTable takes them.
sys::Result<DetailsTable> readSpreadsheetDetails(std::string_view bytes, DutyFileKind kind,
                                                 const SheetChoice& choice);

// Reads a county's table of pharmacies of any kind: a CSV file as readCsvDetails reads it, a workbook as
// above.
sys::Result<DetailsTable> readDetailsFile(std::string_view bytes, std::string_view fileName,
                                          const SheetChoice& choice);

}  // namespace schedule
