#pragma once

#include <string>

#include "pharmacies/pharmacy_details.h"
#include "roster/duty_collection.h"
#include "schedule/duty_periods.h"
#include "sys/result.h"

namespace schedule {

// The duties as one sheet of an .xlsx workbook, the CSV export's table in a pharmacist's spreadsheet:
// the header Od, Do, Linia 1 to Linia 4 (and Adres, Telefon when details are given and not empty: those
// of the pharmacies whose names the duty's lines hold, joined by " / "), then a row per duty, its dates
// as date cells shown DD.MM.RRRR, its lines as the roster keeps them, rows of duties that start on a day
// off shaded as the month schedule shades them; fitted to an A4 page's width, the header repeated on
// every page. The caller asks csvExportRefusal first; the error is the module's (code page 852).
sys::Result<std::string> exportXlsx(const roster::DutyCollection& duties, DutyRange range,
                                    const pharmacies::PharmacyDetailsTable* details);

// The same workbook written to path by the atomic replace.
sys::Status writeXlsxFile(const std::string& path, const roster::DutyCollection& duties, DutyRange range,
                          const pharmacies::PharmacyDetailsTable* details);

}  // namespace schedule
