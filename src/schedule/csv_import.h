#pragma once

#include <cstdint>
#include <string_view>

#include "schedule/details_table.h"
#include "schedule/duty_table.h"
#include "schedule/text_encoding.h"
#include "sys/result.h"

namespace schedule {

// What a CSV file holds, and how it was written.
struct CsvDuties : TableDuties {
    FileEncoding encoding = FileEncoding::Ascii;
    char separator = ';';
};

// Reads a CSV file of duties: its encoding found as findEncoding finds it, ';', ',' or tab between
// fields (found from the first row), its records read as csvRecords reads them and taken as
// readDutyTable takes a table's rows (the header is row 1).
sys::Result<CsvDuties> readCsvDuties(std::string_view bytes, std::uint8_t mode);

// What a CSV file of pharmacies and their details holds, and how it was written.
struct CsvDetails : DetailsTable {
    FileEncoding encoding = FileEncoding::Ascii;
    char separator = ';';
};

// Reads a CSV file of pharmacies (a county's table) as readCsvDuties reads one of duties, its rows taken
// as readDetailsTable takes them.
sys::Result<CsvDetails> readCsvDetails(std::string_view bytes);

}  // namespace schedule
