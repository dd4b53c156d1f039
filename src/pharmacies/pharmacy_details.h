#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/result.h"

namespace pharmacies {

// The file beside the pharmacy list that holds each pharmacy's address, phone and note. The list file
// stays as it always was, so older copies of the program go on reading it.
inline constexpr const char* kPharmacyDetailsFile = "apteki.csv";

// The most characters each detail may hold, as the dialog and the command line take them.
inline constexpr std::size_t kMaxAddress = 60;
inline constexpr std::size_t kMaxPhone = 20;
inline constexpr std::size_t kMaxNote = 60;

// What is known of one pharmacy beside its name, in code page 852; an empty text is a detail not given.
struct PharmacyDetails {
    std::string address;
    std::string phone;
    std::string note;  // e.g. the opening hours

    bool empty() const { return address.empty() && phone.empty() && note.empty(); }
    friend bool operator==(const PharmacyDetails&, const PharmacyDetails&) = default;
};

// Some of a pharmacy's details, as a table of several pharmacies or the command line gives them: a
// detail not given stays as it was.
struct DetailsUpdate {
    std::optional<std::string> address;
    std::optional<std::string> phone;
    std::optional<std::string> note;

    // The details after the update.
    PharmacyDetails appliedTo(PharmacyDetails details) const;
    friend bool operator==(const DetailsUpdate&, const DetailsUpdate&) = default;
};

// The rows of the details file in the file's order. A row belongs to the pharmacy whose upper-cased name
// equals its own upper-cased name; a row whose name is not on the list is kept all the same (the name may
// come back to the list). Of two rows of one name the first counts.
class PharmacyDetailsTable {
  public:
    struct Row {
        std::string name;  // as the file writes it, code page 852
        PharmacyDetails details;
    };

    const std::vector<Row>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }

    // The details of a name, whatever its letter case; null when it has none.
    const PharmacyDetails* find(std::string_view name) const;

    // Gives a name its details: its row changes (keeping the name as the row writes it), or a new row
    // goes at the end; empty details remove the row. False when nothing changed.
    bool set(std::string_view name, const PharmacyDetails& details);

    // Changes the details given and keeps the others; set's rules otherwise.
    bool update(std::string_view name, const DetailsUpdate& given);

    // A renamed pharmacy takes its details along: the old name's row becomes the new name's (the new
    // name's own row, if it had one, gives way). False when the old name had no details.
    bool rename(std::string_view from, std::string_view to);

    // A row as a file holds it, at the end, for readers.
    void append(Row row) { rows_.push_back(std::move(row)); }

  private:
    std::vector<Row>::iterator rowOf(std::string_view name);
    std::vector<Row> rows_;
};

// The details file's text: a UTF-8 byte order mark, the header Nazwa;Adres;Telefon;Uwagi, then one row
// per pharmacy, fields separated by ';' and quoted in double quotes (doubled inside) when they hold a
// ';', a quote, a line end or blanks at an end, each line ending in CR LF. A spreadsheet opens it as it
// is.
std::string pharmacyDetailsText(const PharmacyDetailsTable& table);

// Reads that text: the byte order mark may be missing, the header's columns may come in any order and
// letter case (a spreadsheet may have moved them), and lines may end in CR LF, LF or CR. The text must be
// UTF-8 with every character in code page 852; a row without a name, a field with a line break, a column
// of another name or a quote left open is refused with the row's number (the header is row 1), in code
// page 852. What pharmacyDetailsText writes reads back to the same table, and writes back byte for byte.
sys::Result<PharmacyDetailsTable> readPharmacyDetailsText(std::string_view text);

// The details file in folder ("" is the current directory), found whatever its letter case.
std::string pharmacyDetailsPath(const std::string& folder = {});

// Reads the details file; a missing file is a table without rows. A file that cannot be read or is not a
// details file is an error whose reason names the file.
sys::Result<PharmacyDetailsTable> LoadPharmacyDetails(const std::string& folder = {});

// Replaces the details file atomically (written beside it, flushed, renamed over it); on failure the old
// file stays as it was. The pharmacy list is never touched.
sys::Status SavePharmacyDetails(const PharmacyDetailsTable& table, const std::string& folder = {});

}  // namespace pharmacies
