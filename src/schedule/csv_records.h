#pragma once

#include <memory>
#include <string_view>

#include "schedule/table_rows.h"
#include "schedule/text_encoding.h"

namespace schedule {

// The separator of a CSV text: ';', ',' or tab, whichever its first record has most of outside quotes
// (';' on a tie).
char detectSeparator(std::string_view text);

// A CSV text's records as rows (text after its byte order mark, in the encoding found for the whole
// file): fields in double quotes with the separator, line ends and doubled quotes inside, CR LF, LF or CR
// line ends; blanks around a field without quotes are not part of it. Each field is converted to code
// page 852 on its own, so the file is never held twice. A row's number is the line it starts on; a blank
// line is no row. text must outlive the rows.
std::unique_ptr<TableRows> csvRecords(std::string_view text, char separator, FileEncoding encoding);

}  // namespace schedule
