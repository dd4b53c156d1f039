#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace formats::module {

// A range of merged cells of an OpenDocument sheet, rows and columns from 0, the last ones included.
struct MergedRange {
    std::size_t sheet;  // the sheet's place in the document, from 0
    std::int64_t firstRow, firstColumn, lastRow, lastColumn;
};

// The merged ranges of an OpenDocument spreadsheet (cells spanning rows or columns in content.xml),
// which the reader does not report.
std::vector<MergedRange> odsMergedRanges(const char* bytes, std::size_t length);

}  // namespace formats::module
