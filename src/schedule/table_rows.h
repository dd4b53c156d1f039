#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sys/result.h"

namespace schedule {

// One row of a table read from a file: its cells as text in code page 852, and its number in the file
// (the line a CSV record starts on, a spreadsheet's row number).
struct TableRow {
    std::vector<std::string> cells;
    std::size_t number = 0;
};

// The rows of a table, one after another, whatever the file they come from: the roster's reader takes
// them the same way from a CSV file or a spreadsheet's sheet.
class TableRows {
  public:
    virtual ~TableRows() = default;

    // The next row that is not blank into row; false after the last one, or why the file cannot be read
    // on (its message already names the row).
    virtual sys::Result<bool> next(TableRow& row) = 0;

    // How a message about a row starts: "wiersz 5: ".
    virtual std::string at(std::size_t number) const;
};

}  // namespace schedule
