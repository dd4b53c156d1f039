#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pharmacies/pharmacy_details.h"
#include "schedule/table_rows.h"
#include "sys/result.h"

namespace schedule {

// A header cell's name, upper-cased and without blanks: "Linia 1" and "LINIA1" are one name, and so are
// "Nazwa i adres apteki" and "NAZWAIADRESAPTEKI".
std::string headerKey(std::string_view cell);

// The columns of a county's table of pharmacies, which the roster's table takes beside a duty's date too.
enum class DetailColumn {
    None,            // not one of them
    Name,            // "Nazwa"
    NameAndAddress,  // "Nazwa i adres apteki": the name up to the first comma, the address after it
    Address,         // "Adres"
    Phone,           // "Telefon"
    Note,            // "Uwagi"
};
DetailColumn detailColumnOf(std::string_view key);

// One pharmacy's details as a row of a table gives them: its name, upper-cased as typed names are, the
// details of the columns the table has, and the row's number.
struct TableDetails {
    std::string name;
    pharmacies::DetailsUpdate given;
    std::size_t row = 0;
};

// Takes one cell of a detail column into details: a line break inside becomes a blank, blanks at the
// ends go, an empty cell gives no detail (so it changes nothing), and a detail longer than the details
// file allows (a name longer than nameLimit) is refused.
// Nothing, or why the cell cannot be taken (code page 852, without the row).
std::optional<std::string> takeDetailCell(DetailColumn column, std::string_view cell, TableDetails& details,
                                          std::size_t nameLimit);

// Adds a row's details to those of the rows before it: a name met again is kept once, with the details
// of all its rows; two rows giving one detail of one name differently clash. Nothing, or why not (code page
// 852, naming the earlier row, without this row's).
std::optional<std::string> addTableDetails(std::vector<TableDetails>& all, TableDetails details);

// A county's table of pharmacies read from its rows.
struct DetailsTable {
    std::vector<TableDetails> pharmacies;  // in the table's order, each name once
    std::vector<std::string> ignored;      // the header's cells of columns of other names, as written
};

// Reads a table whose header (row 1) names its columns in any order and letter case: "Nazwa" or "Nazwa i
// adres apteki" (one of them), and any of "Adres", "Telefon", "Uwagi", each at most once; columns of
// other names are left out and listed. Every row is checked before anything is given back: a row with
// details but no name, a name longer than 40 characters, a detail longer than its limit, a detail of a
// name given twice differently. The first fault is the error, naming its row as the rows do, in code page
// 852.
sys::Result<DetailsTable> readDetailsTable(TableRows& table);

}  // namespace schedule
