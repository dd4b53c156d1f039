#include "schedule/spreadsheet_import.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "formats/format_module.h"
#include "formats/string_sink.h"
#include "schedule/csv_import.h"
#include "schedule/details_table.h"
#include "schedule/text_encoding.h"
#include "sys/ascii_case.h"
#include "text/cp852.h"
#include "text/quoted.h"
#include "text/trimmed.h"

namespace schedule {

using namespace text::literals;

namespace {

sys::Error refused(std::string reason) {
    return sys::Error{EINVAL, std::move(reason)};
}

std::uint32_t little32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

std::uint16_t little16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// A ZIP package's parts as its central directory lists them.
struct ZipParts {
    bool workbookXml = false;  // xl/workbook.xml: an Office Open XML workbook
    bool contentXml = false;   // content.xml: an OpenDocument one
    std::uint64_t unpacked = 0;
    bool huge = false;  // a part of 4 GB or more (its size in a ZIP64 field)
};

// Reads the central directory at the end of a ZIP package, which gives every part's unpacked size
// before any of it is unpacked.
std::optional<ZipParts> zipParts(std::string_view bytes) {
    constexpr std::size_t kEndSize = 22;
    constexpr std::size_t kLongestComment = 0xFFFF;
    if (bytes.size() < kEndSize) return std::nullopt;
    std::size_t end = bytes.size() - kEndSize + 1;
    const std::size_t lowest =
        bytes.size() > kEndSize + kLongestComment ? bytes.size() - kEndSize - kLongestComment : 0;
    while (end-- > lowest)
        if (little32(bytes, end) == 0x06054B50) break;
    if (end + 1 == lowest || little32(bytes, end) != 0x06054B50) return std::nullopt;
    const std::size_t entries = little16(bytes, end + 10);
    const std::uint64_t size = little32(bytes, end + 12);
    const std::uint64_t offset = little32(bytes, end + 16);
    ZipParts parts;
    // A ZIP64 package (more than 65535 parts or past 4 GB) is no workbook a county sends.
    if (entries == 0xFFFF || offset == 0xFFFFFFFF || offset + size > end) {
        parts.huge = true;
        return parts;
    }
    std::size_t at = offset;
    for (std::size_t i = 0; i < entries; ++i) {
        constexpr std::size_t kHeaderSize = 46;
        if (at + kHeaderSize > end || little32(bytes, at) != 0x02014B50) return std::nullopt;
        const std::uint32_t unpacked = little32(bytes, at + 24);
        const std::size_t nameLength = little16(bytes, at + 28);
        const std::size_t extra = little16(bytes, at + 30);
        const std::size_t comment = little16(bytes, at + 32);
        if (at + kHeaderSize + nameLength > end) return std::nullopt;
        const std::string_view name = bytes.substr(at + kHeaderSize, nameLength);
        if (unpacked == 0xFFFFFFFF) parts.huge = true;
        parts.unpacked += unpacked;
        if (name == "xl/workbook.xml") parts.workbookXml = true;
        if (name == "content.xml") parts.contentXml = true;
        at += kHeaderSize + nameLength + extra + comment;
    }
    return parts;
}

bool namedAs(std::string_view fileName, std::string_view extension) {
    return sys::endsWithIgnoringAsciiCase(fileName, extension);
}

std::string sheetAt(const std::string& sheet) {
    return std::string("arkusz \"") + text::quoted(sheet, text::Encoding::Cp852) + "\"";
}

using formats::CellKind;

// A cell of a sheet, kept in the file's own terms until its row is read.
struct SheetCell {
    std::uint32_t column;
    CellKind kind;
    std::string text;  // UTF-8: a text, or a date or number already written out
};

struct SheetRow {
    std::uint32_t number;  // from 1
    std::vector<SheetCell> cells;
};

struct SheetData {
    std::string name;  // code page 852
    std::vector<SheetRow> rows;
};

// The number a cell holds written out: whole numbers without a fraction, as a county's phone number or
// a count would be typed.
std::string numberText(double number) {
    char text[32];
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", number);
    else
        std::snprintf(text, sizeof text, "%.15g", number);
    return text;
}

// Collects the module's cells sheet by sheet.
struct Collector {
    std::vector<SheetData> sheets;

    static bool sheet(void* context, const char* name, std::size_t length) {
        auto& self = *static_cast<Collector*>(context);
        self.sheets.push_back({text::utf8ToCp852(std::string_view(name, length)), {}});
        return true;
    }

    static bool cell(void* context, const formats::SheetCellData* cell) {
        auto& rows = static_cast<Collector*>(context)->sheets.back().rows;
        const std::uint32_t number = cell->row + 1;
        if (rows.empty() || rows.back().number != number) rows.push_back({number, {}});
        SheetCell out{cell->column, cell->kind, {}};
        switch (cell->kind) {
            case CellKind::Text:
                out.text.assign(cell->text, cell->length);
                break;
            case CellKind::Number:
                out.text = numberText(cell->number);
                break;
            case CellKind::Date: {
                char text[32];
                std::snprintf(text, sizeof text, "%02d.%02d.%04d", cell->date.day, cell->date.month,
                              cell->date.year);
                out.text = text;
                break;
            }
        }
        rows.back().cells.push_back(std::move(out));
        return true;
    }
};

// A row's cells as a table row: one per column from the first, empty where the sheet has none, texts in
// code page 852; or why a character cannot be taken.
sys::Result<bool> toTableRow(const SheetRow& row, TableRow& out, const std::string& at) {
    out.cells.clear();
    out.number = row.number;
    for (const SheetCell& cell : row.cells) {
        if (cell.column >= out.cells.size()) out.cells.resize(cell.column + 1);
        std::string& text = out.cells[cell.column];
        if (const auto lacking = appendCp852(cell.text, FileEncoding::Utf8, text))
            return refused(at + lackingCharacter(cell.text, *lacking, FileEncoding::Utf8));
    }
    // A cell's text is taken as it is, blanks included, as a quoted CSV field is: a line of a duty may end
    // in blanks (the blank second line of a name in mode 4). A row of blanks alone is no row.
    bool blank = true;
    for (const std::string& cellText : out.cells) blank = blank && text::trimmed(cellText).empty();
    return !blank;
}

// A sheet's rows from its header on.
class SheetRows : public TableRows {
  public:
    SheetRows(const SheetData& sheet, std::size_t header) : sheet_(sheet), next_(header) {}

    sys::Result<bool> next(TableRow& row) override {
        while (next_ < sheet_.rows.size()) {
            const SheetRow& from = sheet_.rows[next_++];
            auto taken = toTableRow(from, row, at(from.number));
            if (!taken || *taken) return taken;
        }
        return false;
    }

    std::string at(std::size_t number) const override {
        return sheetAt(sheet_.name) + ", wiersz " + std::to_string(number) + ": ";
    }

  private:
    const SheetData& sheet_;
    std::size_t next_;
};

// What a table's header is: a test of a row, and the words that name its columns in a refusal.
struct HeaderKind {
    std::function<bool(const TableRow&)> isHeader;
    std::string_view columns;  // code page 852
};

// The index of a sheet's header row, or why it has none.
sys::Result<std::size_t> headerRow(const SheetData& sheet, const HeaderKind& kind) {
    TableRow row;
    for (std::size_t i = 0; i < sheet.rows.size(); ++i) {
        auto taken = toTableRow(sheet.rows[i], row, {});
        if (taken && *taken && kind.isHeader(row)) return i;
    }
    return refused(sheetAt(sheet.name) + std::string(": brak wiersza nagłówka z nazwami kolumn ("_cp) +
                   std::string(kind.columns) + ")");
}

std::string sheetNames(const std::vector<SheetData>& sheets) {
    std::string names;
    for (const SheetData& sheet : sheets)
        names += (names.empty() ? "" : ", ") + text::quoted(sheet.name, text::Encoding::Cp852);
    return names;
}

sys::Result<std::vector<SheetData>> readSheets(std::string_view bytes, DutyFileKind kind) {
    auto library = formats::formatLibrary();
    if (!library) return library.error();
    const formats::WorkbookLimits limits{kMaxUnpackedBytes, kMaxSheetRows, kMaxWorkbookCells};
    Collector collector;
    const formats::WorkbookReader reader{&collector, Collector::sheet, Collector::cell};
    formats::StringSink detail;
    const auto fault = (*library)->readWorkbook(
        bytes.data(), bytes.size(),
        kind == DutyFileKind::Xlsx ? formats::WorkbookKind::Xlsx : formats::WorkbookKind::Ods, &limits,
        &reader, formats::StringSink::append, &detail);
    const std::string name = kind == DutyFileKind::Xlsx ? ".xlsx" : ".ods";
    switch (fault) {
        case formats::WorkbookFault::None:
            break;
        case formats::WorkbookFault::NotWorkbook:
            return refused("plik nie jest arkuszem " + name);
        case formats::WorkbookFault::Encrypted:
            return refused(std::string("arkusz jest zabezpieczony hasłem: zapisz go bez hasła"_cp));
        case formats::WorkbookFault::TooLarge:
            return refused(std::string("arkusz po rozpakowaniu zająłby ponad "_cp) +
                           std::to_string(kMaxUnpackedBytes >> 20) + " MB");
        case formats::WorkbookFault::TooManyRows:
            return refused(sheetAt(text::utf8ToCp852(detail.bytes)) + std::string(" ma ponad "_cp) +
                           std::to_string(kMaxSheetRows) + " wierszy");
        case formats::WorkbookFault::TooManyCells:
            return refused(sheetAt(text::utf8ToCp852(detail.bytes)) + std::string(": w arkuszach ponad "_cp) +
                           std::to_string(kMaxWorkbookCells) + std::string(" komórek"_cp));
        case formats::WorkbookFault::Damaged:
        case formats::WorkbookFault::Stopped:
            return refused(std::string("arkusz ") + name +
                           std::string(" jest uszkodzony, nie można go odczytać"_cp));
    }
    if (collector.sheets.empty()) return refused(std::string("plik nie zawiera żadnego arkusza"_cp));
    return std::move(collector.sheets);
}

}  // namespace

sys::Result<DutyFileKind> dutyFileKind(std::string_view bytes, std::string_view fileName) {
    constexpr std::string_view kZip = "PK\x03\x04";
    constexpr std::string_view kEmptyZip = "PK\x05\x06";
    constexpr std::string_view kCompound = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (bytes.starts_with(kZip) || bytes.starts_with(kEmptyZip)) {
        const auto parts = zipParts(bytes);
        if (parts && (parts->huge || parts->unpacked > kMaxUnpackedBytes))
            return refused(std::string("arkusz po rozpakowaniu zająłby ponad "_cp) +
                           std::to_string(kMaxUnpackedBytes >> 20) + " MB");
        if (!parts) return refused(std::string("plik ZIP jest niepełny albo uszkodzony"_cp));
        if (parts->workbookXml) return DutyFileKind::Xlsx;
        if (parts->contentXml) return DutyFileKind::Ods;
        return refused(std::string("plik ZIP nie jest arkuszem .xlsx ani .ods"_cp));
    }
    if (bytes.starts_with(kCompound)) {
        // Office keeps a workbook encrypted with a password in a compound file, beside its old binary one.
        constexpr char kEncrypted[] = "E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e";
        if (bytes.find(std::string_view(kEncrypted, sizeof kEncrypted - 1)) != std::string_view::npos)
            return refused(std::string("arkusz jest zabezpieczony hasłem: zapisz go bez hasła"_cp));
        return refused(
            std::string("arkusze .xls (Excel 97-2003) nie są czytane: zapisz go jako .xlsx albo .ods"_cp));
    }
    for (const std::string_view extension : {".xlsx", ".ods", ".xls"})
        if (namedAs(fileName, extension)) return refused("plik nie jest arkuszem " + std::string(extension));
    return DutyFileKind::Csv;
}

namespace {

// The sheet a choice names and the index of its header row (a sheet that has one when none is named).
struct ChosenSheet {
    const SheetData* sheet;
    std::size_t header;
};

sys::Result<ChosenSheet> chooseSheet(const std::vector<SheetData>& sheets, const SheetChoice& choice,
                                     const HeaderKind& kind) {
    if (!choice.sheet.empty()) {
        const SheetData* chosen = nullptr;
        for (const SheetData& sheet : sheets)
            if (sheet.name == choice.sheet) chosen = &sheet;
        if (!chosen && choice.sheet.find_first_not_of("0123456789") == std::string::npos &&
            choice.sheet.size() < 6) {
            const std::size_t number = std::stoul(choice.sheet);
            if (number >= 1 && number <= sheets.size()) chosen = &sheets[number - 1];
        }
        if (!chosen)
            return refused(std::string("brak arkusza \"") +
                           text::quoted(choice.sheet, text::Encoding::Cp852) +
                           "\" (arkusze: " + sheetNames(sheets) + ")");
        auto found = headerRow(*chosen, kind);
        if (!found) return found.error();
        return ChosenSheet{chosen, *found};
    }
    for (const SheetData& sheet : sheets)
        if (auto found = headerRow(sheet, kind)) return ChosenSheet{&sheet, *found};
    if (sheets.size() == 1) return headerRow(sheets.front(), kind).error();
    return refused(std::string("żaden arkusz ("_cp) + sheetNames(sheets) +
                   std::string(") nie ma wiersza nagłówka z nazwami kolumn ("_cp) +
                   std::string(kind.columns) + ")");
}

}  // namespace

sys::Result<TableDuties> readSpreadsheetDuties(std::string_view bytes, DutyFileKind kind,
                                               const SheetChoice& choice, std::uint8_t mode) {
    auto sheets = readSheets(bytes, kind);
    if (!sheets) return sheets.error();
    const HeaderKind duties{[mode](const TableRow& row) { return isDutyHeader(row, mode); },
                            "Od albo Data, Linia 1..4, Apteka"_cp};
    auto chosen = chooseSheet(*sheets, choice, duties);
    if (!chosen) return chosen.error();
    SheetRows rows(*chosen->sheet, chosen->header);
    return readDutyTable(rows, mode);
}

sys::Result<DetailsTable> readSpreadsheetDetails(std::string_view bytes, DutyFileKind kind,
                                                 const SheetChoice& choice) {
    auto sheets = readSheets(bytes, kind);
    if (!sheets) return sheets.error();
    const HeaderKind details{
        [](const TableRow& row) {
            return std::any_of(row.cells.begin(), row.cells.end(), [](const std::string& c) {
                const DetailColumn column = detailColumnOf(headerKey(c));
                return column == DetailColumn::Name || column == DetailColumn::NameAndAddress;
            });
        },
        "Nazwa albo Nazwa i adres apteki"_cp};
    auto chosen = chooseSheet(*sheets, choice, details);
    if (!chosen) return chosen.error();
    SheetRows rows(*chosen->sheet, chosen->header);
    return readDetailsTable(rows);
}

sys::Result<DetailsTable> readDetailsFile(std::string_view bytes, std::string_view fileName,
                                          const SheetChoice& choice) {
    if (bytes.empty()) return refused(std::string("plik jest pusty"_cp));
    auto kind = dutyFileKind(bytes, fileName);
    if (!kind) return kind.error();
    if (*kind == DutyFileKind::Csv) {
        if (!choice.sheet.empty()) return refused(std::string("plik CSV nie ma arkuszy do wyboru"_cp));
        auto read = readCsvDetails(bytes);
        if (!read) return read.error();
        return std::move(static_cast<DetailsTable&>(*read));
    }
    return readSpreadsheetDetails(bytes, *kind, choice);
}

sys::Result<TableDuties> readDutyFile(std::string_view bytes, std::string_view fileName,
                                      const SheetChoice& choice, std::uint8_t mode) {
    if (bytes.empty()) return refused(std::string("plik jest pusty"_cp));
    auto kind = dutyFileKind(bytes, fileName);
    if (!kind) return kind.error();
    if (*kind == DutyFileKind::Csv) {
        if (!choice.sheet.empty()) return refused(std::string("plik CSV nie ma arkuszy do wyboru"_cp));
        auto read = readCsvDuties(bytes, mode);
        if (!read) return read.error();
        return std::move(static_cast<TableDuties&>(*read));
    }
    return readSpreadsheetDuties(bytes, *kind, choice, mode);
}

}  // namespace schedule
