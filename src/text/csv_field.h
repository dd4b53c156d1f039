#pragma once

#include <string>
#include <string_view>

namespace text {

// Appends a field of a CSV file whose separator is ';', as every file the programs write has it: in
// double quotes, with its quotes doubled, where a spreadsheet would otherwise split it (a separator, a
// quote, a line end) or drop its blanks (a space or tab at either end, as the blank second line of a
// pharmacy in two-line mode).
void appendCsvField(std::string& out, std::string_view field);

}  // namespace text
