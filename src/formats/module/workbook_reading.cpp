#include "formats/module/workbook_reading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/module/ods_extras.h"
#include "formats/module/package_entry.h"
#include "formats/module/package_repair.h"

namespace formats::module {

namespace {

namespace ss = orcus::spreadsheet;

// The last column a sheet may have (XFD).
constexpr std::int64_t kLastColumn = 16383;

// Thrown from inside the library's callbacks to end the reading at a limit.
struct Refusal {
    WorkbookFault fault;
    std::string sheet;
};

// A cell as read: its text is an index into the workbook's shared strings, or into its own strings (the
// texts written in the cell itself, a formula's text result) when own is set.
struct Cell {
    std::int32_t row;
    std::int32_t column;
    CellKind kind;
    std::size_t text;
    double number;
    CalendarDate date;
    bool own = false;
};

// A cell's style, kept apart: the library may give it before or after the value.
struct CellStyle {
    std::int32_t row;
    std::int32_t column;
    std::size_t xf;
};

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CalendarDate civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Whether a number format shows a date: a built-in date format, or a code with a day or a year in it
// (outside quoted text, escapes and bracketed parts such as [$-415] or [Red]).
bool isDateFormat(std::size_t builtin, std::string_view code) {
    if (code.empty())
        return (builtin >= 14 && builtin <= 17) || builtin == 22 || (builtin >= 27 && builtin <= 36) ||
               (builtin >= 50 && builtin <= 58);
    bool quoted = false;
    int bracket = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char ch = code[i];
        if (quoted) {
            quoted = ch != '"';
            continue;
        }
        if (ch == '"')
            quoted = true;
        else if (ch == '\\')
            ++i;
        else if (ch == '[')
            ++bracket;
        else if (ch == ']' && bracket > 0)
            --bracket;
        else if (bracket == 0 && (ch == 'd' || ch == 'D' || ch == 'y' || ch == 'Y'))
            return true;
    }
    return false;
}

class Workbook;

// Cell addresses in the A1 style ("B5", "$B$5", "Arkusz1!B5"), ranges as two of them ("B5:B6").
class A1References : public ss::iface::import_reference_resolver {
  public:
    ss::src_address_t resolve_address(std::string_view address) override {
        if (const auto sheetEnd = address.rfind('!'); sheetEnd != std::string_view::npos)
            address.remove_prefix(sheetEnd + 1);
        std::size_t i = 0;
        std::int64_t column = 0, row = 0;
        auto skipDollar = [&] {
            if (i < address.size() && address[i] == '$') ++i;
        };
        skipDollar();
        const std::size_t lettersStart = i;
        for (; i < address.size() && std::isalpha(static_cast<unsigned char>(address[i])) && column < 100000;
             ++i)
            column = column * 26 + (std::toupper(static_cast<unsigned char>(address[i])) - 'A' + 1);
        skipDollar();
        const std::size_t digitsStart = i;
        for (; i < address.size() && std::isdigit(static_cast<unsigned char>(address[i])) && row < 100000000;
             ++i)
            row = row * 10 + (address[i] - '0');
        if (i == lettersStart || digitsStart == i || i != address.size() || column == 0 || row == 0 ||
            column > 100000 || row > 100000000)
            throw std::invalid_argument("bad cell address");
        return {0, static_cast<ss::row_t>(row - 1), static_cast<ss::col_t>(column - 1)};
    }

    ss::src_range_t resolve_range(std::string_view range) override {
        const auto colon = range.find(':');
        if (colon == std::string_view::npos) {
            const auto one = resolve_address(range);
            return {one, one};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

class Sheet : public ss::iface::import_sheet,
              public ss::iface::import_sheet_properties,
              public ss::iface::import_formula {
  public:
    Sheet(Workbook& book, std::string_view sheetName) : book_(book), name(sheetName) {}

    ss::iface::import_sheet_properties* get_sheet_properties() override { return this; }
    ss::iface::import_formula* get_formula() override { return this; }

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override;
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override {
        add({row, col, CellKind::Text, sindex, 0, {}});
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override {
        add({row, col, CellKind::Number, 0, value, {}});
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override {
        add({row, col, CellKind::Number, 0, value ? 1.0 : 0.0, {}});
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int, int,
                       double) override {
        add({row, col, CellKind::Date, 0, 0, {year, month, day}});
    }
    void set_format(ss::row_t row, ss::col_t col, std::size_t xf_index) override {
        checkRow(row);
        countCell();
        styles.push_back({row, col, xf_index});
    }
    // Styles of whole ranges (a column's default) never make a value a date on their own.
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
    void fill_down_cells(ss::row_t src_row, ss::col_t src_col, ss::row_t range_size) override;
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

    // The sheet's properties: only merged ranges matter.
    void set_column_width(ss::col_t, double, orcus::length_unit_t) override {}
    void set_column_hidden(ss::col_t, bool) override {}
    void set_row_height(ss::row_t, double, orcus::length_unit_t) override {}
    void set_row_hidden(ss::row_t, bool) override {}
    void set_merge_cell_range(const ss::range_t& range) override { merges.push_back(range); }

    // A formula cell: its cached result.
    void set_position(ss::row_t row, ss::col_t col) override {
        formulaRow_ = row;
        formulaColumn_ = col;
        formulaCell_.reset();
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(std::size_t) override {}
    void set_result_string(std::string_view value) override;
    void set_result_value(double value) override {
        formulaCell_ = Cell{formulaRow_, formulaColumn_, CellKind::Number, 0, value, {}};
    }
    void set_result_bool(bool value) override {
        formulaCell_ = Cell{formulaRow_, formulaColumn_, CellKind::Number, 0, value ? 1.0 : 0.0, {}};
    }
    void set_result_empty() override { formulaCell_.reset(); }
    // A formula never calculated (as some writers leave them) has no value.
    void commit() override {
        if (formulaCell_ && (formulaCell_->kind != CellKind::Number || std::isfinite(formulaCell_->number)))
            add(*formulaCell_);
        formulaCell_.reset();
    }

    void add(const Cell& cell);
    void checkRow(ss::row_t row) const;
    void countCell();

    Workbook& book_;
    std::string name;
    std::vector<Cell> cells;
    std::vector<CellStyle> styles;
    std::vector<ss::range_t> merges;

  private:
    ss::row_t formulaRow_ = 0;
    ss::col_t formulaColumn_ = 0;
    std::optional<Cell> formulaCell_;
};

// The number formats and cell styles of a workbook: enough to tell a date from a number.
class Styles : public ss::iface::import_styles {
  public:
    void set_font_count(std::size_t) override {}
    void set_font_bold(bool) override {}
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(ss::underline_t) override {}
    void set_font_underline_width(ss::underline_width_t) override {}
    void set_font_underline_mode(ss::underline_mode_t) override {}
    void set_font_underline_type(ss::underline_type_t) override {}
    void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                                  ss::color_elem_t) override {}
    void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_strikethrough_style(ss::strikethrough_style_t) override {}
    void set_strikethrough_type(ss::strikethrough_type_t) override {}
    void set_strikethrough_width(ss::strikethrough_width_t) override {}
    void set_strikethrough_text(ss::strikethrough_text_t) override {}
    std::size_t commit_font() override { return fonts_++; }
    void set_fill_count(std::size_t) override {}
    void set_fill_pattern_type(ss::fill_pattern_t) override {}
    void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    std::size_t commit_fill() override { return fills_++; }
    void set_border_count(std::size_t) override {}
    void set_border_style(ss::border_direction_t, ss::border_style_t) override {}
    void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                          ss::color_elem_t) override {}
    void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
    std::size_t commit_border() override { return borders_++; }
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    std::size_t commit_cell_protection() override { return protections_++; }

    void set_number_format_count(std::size_t) override {}
    void set_number_format_identifier(std::size_t id) override { format_.id = id; }
    void set_number_format_code(std::string_view s) override { format_.code = s; }
    std::size_t commit_number_format() override {
        formats_.push_back(format_);
        format_ = {};
        return formats_.size() - 1;
    }

    void set_cell_xf_count(std::size_t) override {}
    void set_cell_style_xf_count(std::size_t) override {}
    void set_dxf_count(std::size_t) override {}
    void set_xf_font(std::size_t) override {}
    void set_xf_fill(std::size_t) override {}
    void set_xf_border(std::size_t) override {}
    void set_xf_protection(std::size_t) override {}
    void set_xf_number_format(std::size_t index) override { xfFormat_ = index; }
    void set_xf_style_xf(std::size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(ss::hor_alignment_t) override {}
    void set_xf_vertical_alignment(ss::ver_alignment_t) override {}
    std::size_t commit_cell_xf() override {
        xfFormats_.push_back(xfFormat_);
        xfFormat_ = 0;
        return xfFormats_.size() - 1;
    }
    std::size_t commit_cell_style_xf() override {
        xfFormat_ = 0;
        return styleXfs_++;
    }
    std::size_t commit_dxf() override {
        xfFormat_ = 0;
        return dxfs_++;
    }
    void set_cell_style_count(std::size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(std::size_t) override {}
    void set_cell_style_builtin(std::size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    std::size_t commit_cell_style() override { return cellStyles_++; }

    // Whether the cell style xf shows its numbers as dates. The style names its number format by the
    // format's identifier (a built-in one, or one the file defines with its code).
    bool showsDate(std::size_t xf) const {
        if (xf >= xfFormats_.size()) return false;
        const std::size_t id = xfFormats_[xf];
        for (const Format& f : formats_)
            if (f.id == id && !f.code.empty()) return isDateFormat(id, f.code);
        return isDateFormat(id, {});
    }

  private:
    struct Format {
        std::size_t id = 0;
        std::string code;
    };
    std::vector<Format> formats_;
    Format format_;
    std::vector<std::size_t> xfFormats_;
    std::size_t xfFormat_ = 0;
    std::size_t fonts_ = 0, fills_ = 0, borders_ = 0, protections_ = 0, styleXfs_ = 0, dxfs_ = 0,
                cellStyles_ = 0;
};

class Workbook : public ss::iface::import_factory,
                 public ss::iface::import_shared_strings,
                 public ss::iface::import_global_settings {
  public:
    explicit Workbook(const WorkbookLimits& given) : limits(given) {}

    ss::iface::import_global_settings* get_global_settings() override { return this; }
    ss::iface::import_shared_strings* get_shared_strings() override { return this; }
    ss::iface::import_styles* get_styles() override { return &styles; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override {
        return &references_;
    }

    ss::iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override {
        sheets.push_back(std::make_unique<Sheet>(*this, name));
        return sheets.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override {
        for (auto& sheet : sheets)
            if (sheet->name == name) return sheet.get();
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
        return index >= 0 && static_cast<std::size_t>(index) < sheets.size() ? sheets[index].get() : nullptr;
    }
    void finalize() override {}

    // Shared strings, by their index; a rich text's segments make one string.
    std::size_t append(std::string_view s) override {
        count(s.size());
        strings.emplace_back(s);
        return strings.size() - 1;
    }
    std::size_t add(std::string_view s) override { return append(s); }
    // A text of a cell's own.
    std::size_t own(std::string_view s) {
        count(s.size());
        ownStrings.emplace_back(s);
        return ownStrings.size() - 1;
    }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                                ss::color_elem_t) override {}
    void append_segment(std::string_view s) override {
        count(s.size());
        segments_ += s;
    }
    std::size_t commit_segments() override {
        strings.push_back(std::move(segments_));
        segments_.clear();
        return strings.size() - 1;
    }

    // Dates count from the origin the file gives: 1899-12-30 in the 1900 system, 1904-01-01 in the other.
    void set_origin_date(int year, int month, int day) override {
        origin = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    }
    void set_default_formula_grammar(ss::formula_grammar_t grammar) override { grammar_ = grammar; }
    ss::formula_grammar_t get_default_formula_grammar() const override { return grammar_; }
    void set_character_set(orcus::character_set_t) override {}

    // The strings are bounded by the file's unpacked size; this bounds what the cells add to them.
    void count(std::size_t bytes) {
        textBytes_ += bytes;
        if (textBytes_ > limits.unpackedBytes) throw Refusal{WorkbookFault::TooLarge, {}};
    }

    WorkbookLimits limits;
    Styles styles;
    std::vector<std::string> strings;
    std::vector<std::string> ownStrings;
    std::vector<std::unique_ptr<Sheet>> sheets;
    std::int64_t origin = daysFromCivil(1899, 12, 30);
    std::uint64_t cells = 0;

  private:
    A1References references_;
    std::string segments_;
    std::uint64_t textBytes_ = 0;
    ss::formula_grammar_t grammar_ = ss::formula_grammar_t::unknown;
};

void Sheet::checkRow(ss::row_t row) const {
    if (row < 0 || static_cast<std::uint64_t>(row) >= book_.limits.rows)
        throw Refusal{WorkbookFault::TooManyRows, name};
}

void Sheet::countCell() {
    if (++book_.cells > book_.limits.cells) throw Refusal{WorkbookFault::TooManyCells, name};
}

void Sheet::add(const Cell& cell) {
    checkRow(cell.row);
    countCell();
    cells.push_back(cell);
}

void Sheet::set_auto(ss::row_t row, ss::col_t col, std::string_view s) {
    add({row, col, CellKind::Text, book_.own(s), 0, {}, true});
}

void Sheet::set_result_string(std::string_view value) {
    formulaCell_ = Cell{formulaRow_, formulaColumn_, CellKind::Text, book_.own(value), 0, {}, true};
}

void Sheet::fill_down_cells(ss::row_t src_row, ss::col_t src_col, ss::row_t range_size) {
    const auto found = std::find_if(cells.rbegin(), cells.rend(),
                                    [&](const Cell& c) { return c.row == src_row && c.column == src_col; });
    if (found == cells.rend()) return;
    const Cell source = *found;
    for (ss::row_t r = 1; r <= range_size; ++r) {
        Cell copy = source;
        copy.row = src_row + r;
        add(copy);
    }
}

bool before(const Cell& a, const Cell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// Puts a sheet's cells in order (the last value given to a cell wins), makes numbers in date styles
// dates, and gives every cell of a merged range its first cell's value.
void finish(Workbook& book, Sheet& sheet) {
    std::stable_sort(sheet.cells.begin(), sheet.cells.end(), before);
    std::vector<Cell> unique;
    unique.reserve(sheet.cells.size());
    for (const Cell& c : sheet.cells) {
        if (!unique.empty() && unique.back().row == c.row && unique.back().column == c.column)
            unique.back() = c;
        else
            unique.push_back(c);
    }
    std::vector<Cell>().swap(sheet.cells);
    std::stable_sort(sheet.styles.begin(), sheet.styles.end(), [](const CellStyle& a, const CellStyle& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    std::size_t s = 0;
    for (Cell& c : unique) {
        while (s < sheet.styles.size() &&
               (sheet.styles[s].row < c.row ||
                (sheet.styles[s].row == c.row && sheet.styles[s].column < c.column)))
            ++s;
        std::size_t xf = SIZE_MAX;
        while (s < sheet.styles.size() && sheet.styles[s].row == c.row && sheet.styles[s].column == c.column)
            xf = sheet.styles[s++].xf;
        if (c.kind == CellKind::Number && xf != SIZE_MAX && book.styles.showsDate(xf) &&
            std::isfinite(c.number) && std::fabs(c.number) < 3e6) {
            c.kind = CellKind::Date;
            c.date = civilFromDays(book.origin + static_cast<std::int64_t>(std::floor(c.number)));
        }
    }
    std::vector<CellStyle>().swap(sheet.styles);
    for (const ss::range_t& range : sheet.merges) {
        const auto first =
            std::lower_bound(unique.begin(), unique.end(),
                             Cell{range.first.row, range.first.column, CellKind::Text, 0, 0, {}}, before);
        if (first == unique.end() || first->row != range.first.row || first->column != range.first.column)
            continue;
        const Cell value = *first;
        for (ss::row_t r = range.first.row; r <= range.last.row; ++r) {
            for (ss::col_t col = range.first.column; col <= range.last.column; ++col) {
                if (r == value.row && col == value.column) continue;
                Cell copy = value;
                copy.row = r;
                copy.column = col;
                sheet.checkRow(r);
                sheet.countCell();
                unique.push_back(copy);
            }
        }
    }
    if (!sheet.merges.empty()) std::stable_sort(unique.begin(), unique.end(), before);
    sheet.cells = std::move(unique);
}

// An ODF package whose manifest describes encryption has its parts encrypted.
bool encryptedPackage(const char* bytes, std::size_t length) {
    std::vector<unsigned char> manifest;
    if (!readPackageEntry(bytes, length, "META-INF/manifest.xml", manifest)) return false;
    const std::string_view text(reinterpret_cast<const char*>(manifest.data()), manifest.size());
    return text.find("encryption-data") != std::string_view::npos;
}

WorkbookFault fail(WorkbookFault fault, std::string_view detail, ByteSink sink, void* context) {
    if (!detail.empty()) sink(context, detail.data(), detail.size());
    return fault;
}

}  // namespace

WorkbookFault readWorkbook(const char* bytes, std::size_t length, WorkbookKind kind,
                           const WorkbookLimits* limits, const WorkbookReader* reader, ByteSink detail,
                           void* detailContext) {
    // The library is C++ inside: whatever it throws stays on this side of the table.
    try {
        const auto blob = reinterpret_cast<const unsigned char*>(bytes);
        Workbook book(*limits);
        if (kind == WorkbookKind::Xlsx) {
            if (!orcus::orcus_xlsx::detect(blob, length)) return WorkbookFault::NotWorkbook;
            const bool date1904 = usesDate1904(bytes, length);
            orcus::orcus_xlsx filter(&book);
            if (const auto repaired = withRelativeTargets(bytes, length))
                filter.read_stream(*repaired);
            else
                filter.read_stream({bytes, length});
            if (date1904) book.origin = daysFromCivil(1904, 1, 1);
        } else {
            if (encryptedPackage(bytes, length)) return WorkbookFault::Encrypted;
            if (!orcus::orcus_ods::detect(blob, length)) return WorkbookFault::NotWorkbook;
            orcus::orcus_ods filter(&book);
            filter.read_stream({bytes, length});
            const OdsExtras extras = odsExtras(bytes, length, limits->cells);
            for (const MergedRange& r : extras.merges) {
                if (r.sheet >= book.sheets.size() || r.lastRow >= book.limits.rows ||
                    r.lastColumn > kLastColumn)
                    continue;
                book.sheets[r.sheet]->merges.push_back(
                    {{static_cast<ss::row_t>(r.firstRow), static_cast<ss::col_t>(r.firstColumn)},
                     {static_cast<ss::row_t>(r.lastRow), static_cast<ss::col_t>(r.lastColumn)}});
            }
            // Put before the cells read, so that a value the reader gave for the same cell wins.
            std::vector<std::vector<Cell>> results(book.sheets.size());
            for (const FormulaResult& r : extras.results) {
                if (r.sheet >= book.sheets.size() || r.column > kLastColumn) continue;
                Sheet& sheet = *book.sheets[r.sheet];
                sheet.checkRow(static_cast<ss::row_t>(r.row));
                sheet.countCell();
                Cell cell{static_cast<ss::row_t>(r.row),
                          static_cast<ss::col_t>(r.column),
                          r.kind,
                          0,
                          r.number,
                          r.date};
                if (r.kind == CellKind::Text) {
                    cell.text = book.own(r.text);
                    cell.own = true;
                }
                results[r.sheet].push_back(cell);
            }
            for (std::size_t i = 0; i < results.size(); ++i)
                book.sheets[i]->cells.insert(book.sheets[i]->cells.begin(), results[i].begin(),
                                             results[i].end());
        }
        for (auto& sheet : book.sheets) finish(book, *sheet);
        for (auto& sheet : book.sheets) {
            if (!reader->sheet(reader->context, sheet->name.data(), sheet->name.size()))
                return WorkbookFault::Stopped;
            for (const Cell& c : sheet->cells) {
                SheetCellData data{static_cast<std::uint32_t>(c.row),
                                   static_cast<std::uint32_t>(c.column),
                                   c.kind,
                                   nullptr,
                                   0,
                                   c.number,
                                   c.date};
                if (c.kind == CellKind::Text) {
                    const std::string& text = c.own ? book.ownStrings.at(c.text) : book.strings.at(c.text);
                    data.text = text.data();
                    data.length = text.size();
                }
                if (!reader->cell(reader->context, &data)) return WorkbookFault::Stopped;
            }
            std::vector<Cell>().swap(sheet->cells);
        }
        return WorkbookFault::None;
    } catch (const Refusal& refusal) {
        return fail(refusal.fault, refusal.sheet, detail, detailContext);
    } catch (const std::bad_alloc&) {
        return fail(WorkbookFault::TooLarge, {}, detail, detailContext);
    } catch (const std::exception& e) {
        return fail(WorkbookFault::Damaged, e.what(), detail, detailContext);
    } catch (...) {
        return WorkbookFault::Damaged;
    }
}

}  // namespace formats::module
