#include "formats/module/workbook_writing.h"

#include <stdio.h>
#include <stdlib.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace formats::module {

namespace {

// The grey of the month PDF's days off, as a fill colour.
constexpr lxw_color_t kDayOffGrey = 0xE0E0E0;
// Column widths in characters of the default font: the longest text and a little room, within bounds a
// page can hold.
constexpr double kMinWidth = 6;
constexpr double kMaxWidth = 60;
constexpr double kDateWidth = 11;

std::size_t characters(const char* text, std::size_t length) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// Removes the workbook's temporary file whatever way the writing ends.
struct TemporaryFile {
    std::string path;
    ~TemporaryFile() {
        if (!path.empty()) std::remove(path.c_str());
    }
};

}  // namespace

const char* writeWorkbook(const WorkbookTableData* table, ByteSink sink, void* context) {
    // The library is C++ inside; whatever it throws stays on this side of the table.
    try {
        // The library writes a file by its name: a private one in the temporary folder, read back and
        // removed, so that the caller replaces its target atomically with the bytes.
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/dyzury-xlsx-XXXXXX";
        // Made by mkstemp, so no other file (a link planted in the shared folder) is ever written through.
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) return "cannot create a temporary file";
        if (std::FILE* made = ::fdopen(fd, "wb")) std::fclose(made);
        TemporaryFile temporary{pattern};

        lxw_workbook* book = workbook_new(pattern.c_str());
        if (!book) return "out of memory";
        lxw_worksheet* sheet = workbook_add_worksheet(book, table->sheetName);
        lxw_format* header = workbook_add_format(book);
        lxw_format* date = workbook_add_format(book);
        lxw_format* text = workbook_add_format(book);
        lxw_format* dateOff = workbook_add_format(book);
        lxw_format* textOff = workbook_add_format(book);
        if (!sheet || !header || !date || !text || !dateOff || !textOff) {
            workbook_close(book);
            return "out of memory";
        }
        format_set_bold(header);
        format_set_bottom(header, LXW_BORDER_THIN);
        for (lxw_format* f : {date, dateOff}) format_set_num_format(f, "dd.mm.yyyy");
        for (lxw_format* f : {dateOff, textOff}) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, kDayOffGrey);
        }

        std::vector<double> widths(table->columns, kMinWidth);
        for (std::size_t c = 0; c < table->columns; ++c) {
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), table->header[c], header);
            widths[c] =
                std::max(widths[c], static_cast<double>(characters(
                                        table->header[c], std::char_traits<char>::length(table->header[c]))) +
                                        2);
        }
        std::string value;
        for (std::size_t r = 0; r < table->rows; ++r) {
            const bool off = table->shaded[r] != 0;
            const auto row = static_cast<lxw_row_t>(r + 1);
            for (std::size_t c = 0; c < table->columns; ++c) {
                const TableCellData& data = table->cells[r * table->columns + c];
                const auto column = static_cast<lxw_col_t>(c);
                if (data.kind == CellKind::Date) {
                    lxw_datetime when{data.date.year, data.date.month, data.date.day, 0, 0, 0};
                    worksheet_write_datetime(sheet, row, column, &when, off ? dateOff : date);
                    widths[c] = std::max(widths[c], kDateWidth);
                } else if (data.length > 0) {
                    value.assign(data.text, data.length);
                    worksheet_write_string(sheet, row, column, value.c_str(), off ? textOff : text);
                    widths[c] =
                        std::max(widths[c], static_cast<double>(characters(data.text, data.length)) + 2);
                } else if (off) {
                    worksheet_write_blank(sheet, row, column, textOff);
                }
            }
        }
        for (std::size_t c = 0; c < table->columns; ++c)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::min(widths[c], kMaxWidth), nullptr);
        worksheet_freeze_panes(sheet, 1, 0);
        worksheet_set_paper(sheet, 9);  // A4
        worksheet_set_portrait(sheet);
        worksheet_fit_to_pages(sheet, 1, 0);
        worksheet_repeat_rows(sheet, 0, 0);
        if (workbook_close(book) != LXW_NO_ERROR) return "the workbook could not be written";

        std::FILE* file = std::fopen(pattern.c_str(), "rb");
        if (!file) return "cannot read the workbook back";
        char buffer[64 * 1024];
        bool ok = true;
        for (std::size_t n; ok && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            ok = sink(context, buffer, n);
        const bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (!ok) return "out of memory";
        if (failed) return "cannot read the workbook back";
        return nullptr;
    } catch (...) {
        return "out of memory";
    }
}

}  // namespace formats::module
