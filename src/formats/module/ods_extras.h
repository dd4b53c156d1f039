#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/format_library.h"

namespace formats::module {

// A range of merged cells of an OpenDocument sheet, rows and columns from 0, the last ones included.
struct MergedRange {
    std::size_t sheet;  // the sheet's place in the document, from 0
    std::int64_t firstRow, firstColumn, lastRow, lastColumn;
};

// The result a formula cell of an OpenDocument sheet keeps from its last calculation.
struct FormulaResult {
    std::size_t sheet;
    std::int64_t row, column;
    CellKind kind;
    std::string text;  // UTF-8
    double number = 0;
    CalendarDate date{};
};

// What the reader leaves out of an OpenDocument spreadsheet's content.xml: the cells that span others,
// and the kept results of formulas.
struct OdsExtras {
    std::vector<MergedRange> merges;
    std::vector<FormulaResult> results;
};

// Both, from the bytes of the whole package; at most limit results.
OdsExtras odsExtras(const char* bytes, std::size_t length, std::uint64_t limit);

}  // namespace formats::module
