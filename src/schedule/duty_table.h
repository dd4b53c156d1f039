#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "roster/duty_collection.h"
#include "schedule/details_table.h"
#include "schedule/table_rows.h"
#include "sys/result.h"

namespace schedule {

// The error code of a table whose pharmacy columns need an operating mode that was not given.
inline constexpr int kCsvNeedsMode = ENOTSUP;

// The duties a table of a file holds, read and checked row by row.
struct TableDuties {
    roster::DutyCollection duties;  // one per date
    bool header = false;
    std::size_t rows = 0;  // rows with a duty (a date repeated with the same lines counts once)
    // The details of the pharmacies on duty, when the table has their columns; each name once.
    std::vector<TableDetails> details;
};

// Reads a table of duties from its rows. Without a header each row is a start date (D.M.RRRR,
// DD.MM.RRRR or RRRR-MM-DD) and up to four board lines. A first row whose first cell is no date is a
// header, which names its columns, each at most once: "Od" (or "Data"), "Do" (ignored), "Linia 1" to
// "Linia 4", "Apteka" (any number of columns, each a pharmacy name placed as the duty editor places it in
// the given operating mode, on the first place the other columns left free) and "Apteka 1" to "Apteka 4"
// (a name on its numbered place: the line in mode 2, the pair of lines in mode 4). "Nazwa" is one more
// name of "Apteka", and "Nazwa i adres apteki" too (the name up to its first comma); beside a single
// pharmacy column "Adres", "Telefon" and "Uwagi" give the details of the pharmacy on duty, each at most
// once, checked as readDetailsTable checks them. The text is
// upper-cased as typed names are. Every row is checked before anything is given back: a bad date, a line
// longer than 40 characters, a character the board cannot show, names that do not fit the lines left
// free (or the own-duty marker with anything else), a row without any line, a date repeated with other
// lines. The first fault is the error, naming its row as the rows do, in code page 852.
sys::Result<TableDuties> readDutyTable(TableRows& table, std::uint8_t mode);

// Whether a row is a header readDutyTable takes: every cell empty or the name of a column it knows, one
// of them the date.
bool isDutyHeader(const TableRow& row, std::uint8_t mode);

}  // namespace schedule
