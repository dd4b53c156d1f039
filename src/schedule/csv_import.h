#pragma once

#include <cstdint>
#include <string_view>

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

}  // namespace schedule
