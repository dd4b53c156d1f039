#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "roster/duty_collection.h"
#include "schedule/duty_periods.h"
#include "sys/result.h"

namespace schedule {

// The header of an exported roster, which an import recognises (its "Do" column is then ignored).
inline constexpr std::string_view kCsvHeader = "Od;Do;Linia 1;Linia 2;Linia 3;Linia 4";

// The duties as a spreadsheet opens them with Polish letters intact: UTF-8 with a byte order mark, ';'
// between fields, CR LF after every row, the header, then one row per duty: its start DD.MM.RRRR, the
// last day of its period (dutyPeriod; empty for a date no calendar has) and the four lines.
std::string exportCsv(const roster::DutyCollection& duties, DutyRange range);

// Why those rows cannot be exported: a day one of them shows lies outside the years the program
// publishes (code page 852); none when they can.
std::optional<sys::Error> csvExportRefusal(const roster::DutyCollection& duties, DutyRange range);

// The same spreadsheet written to path by the atomic replace, a piece at a time, so its size in memory
// does not grow with the roster; the save's error, the old file left as it was. The caller asks
// csvExportRefusal first, as it tells a refusal apart from a failed save.
sys::Status writeCsvFile(const std::string& path, const roster::DutyCollection& duties, DutyRange range);

}  // namespace schedule
