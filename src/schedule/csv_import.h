#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "roster/duty_collection.h"
#include "roster/duty_record.h"
#include "schedule/text_encoding.h"
#include "sys/result.h"

namespace schedule {

// The error code of a file whose pharmacy columns need an operating mode that was not given.
inline constexpr int kCsvNeedsMode = ENOTSUP;

// What a spreadsheet file holds, read and checked row by row.
struct CsvDuties {
    roster::DutyCollection duties;  // one per date
    FileEncoding encoding = FileEncoding::Ascii;
    char separator = ';';
    bool header = false;
    std::size_t rows = 0;  // rows with a duty (a date repeated with the same lines counts once)
};

// Reads a spreadsheet of duties: ';', ',' or tab between fields (found from the first row), fields in
// double quotes with the separator, line ends and doubled quotes inside, CR LF, LF or CR line ends;
// blanks around a field without quotes are not part of it. Without a header each row is a start date
// (D.M.RRRR, DD.MM.RRRR or RRRR-MM-DD) and up to four board lines. A header names its columns, each at
// most once: "Od" (or "Data"), "Do" (ignored), "Linia 1" to "Linia 4", "Apteka" (any number of columns,
// each a pharmacy name placed as the duty editor places it in the given operating mode, on the first
// place the other columns left free) and "Apteka 1" to "Apteka 4" (a name on its numbered place: the
// line in mode 2, the pair of lines in mode 4). The text is upper-cased as typed names are. Every row is
// checked before anything is given back: a bad date, a line longer than 40 characters, a character the
// board cannot show, names that do not fit the lines left free (or the own-duty marker with anything
// else), a row without any line, a date repeated with other lines. The first fault is the error, naming
// its row (the header is row 1), in code page 852.
sys::Result<CsvDuties> readCsvDuties(std::string_view bytes, std::uint8_t mode);

}  // namespace schedule
