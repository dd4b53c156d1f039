/*
 * Turns the bytes of a spreadsheet file into checked duties. The bytes are decoded to code page
 * 852, the separator is guessed from the first record, and the text is split into records that
 * remember their line. A header, or the lack of one, gives a layout saying what each column holds,
 * and each row then becomes one duty. Rows are finally sorted by date so that repeated dates stand
 * side by side. The first fault ends the reading with an error, and no partial result is returned.
 */
#include "schedule/csv_import.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "display/display_code.h"
#include "display/pharmacy_placement.h"
#include "pharmacies/upper_case_name.h"
#include "schedule/duty_periods.h"
#include "schedule/roster_changes.h"
#include "shared/program_state.h"
#include "sys/calendar_date.h"
#include "text/cp852.h"

namespace schedule {

using namespace text::literals;

namespace {

// Faults of the file's content share EINVAL, which lets a caller tell them from kCsvNeedsMode,
// where the same file may pass in another operating mode.
sys::Error refused(std::string reason) {
    return sys::Error{EINVAL, std::move(reason)};
}

std::string atRow(std::size_t row) {
    return "wiersz " + std::to_string(row) + ": ";
}

template <class... Parts>
std::string concat(const Parts&... parts) {
    std::string out;
    (out.append(parts), ...);
    return out;
}

// One record of the file: its fields and the line it starts on.
struct Record {
    std::vector<std::string> fields;
    std::size_t line = 0;
};

bool isLineEnd(char ch) {
    return ch == '\r' || ch == '\n';
}

// Counts the separators candidates outside quotes on the first record.
char detectSeparator(std::string_view text) {
    std::size_t semicolons = 0, commas = 0, tabs = 0;
    bool quoted = false;
    for (char ch : text) {
        if (ch == '"') quoted = !quoted;
        if (quoted) continue;
        if (isLineEnd(ch)) break;
        if (ch == ';') ++semicolons;
        if (ch == ',') ++commas;
        if (ch == '\t') ++tabs;
    }
    if (tabs > semicolons && tabs >= commas) return '\t';
    if (commas > semicolons) return ',';
    return ';';
}

sys::Result<std::vector<Record>> splitRecords(std::string_view text, char separator) {
    std::vector<Record> records;
    std::size_t i = 0;
    std::size_t line = 1;
    // Call it only with i on a line end, since it reads text[i] unchecked. Taking CR LF as a pair
    // keeps one line end from counting as two rows.
    auto endOfLine = [&]() {
        // CR LF, LF or CR.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        ++i;
        ++line;
    };
    while (i < text.size()) {
        Record record;
        record.line = line;
        std::string field;
        bool blank = true;
        while (true) {
            if (i < text.size() && text[i] == '"') {
                // Kept because line moves on inside the field; an unclosed quote is reported where
                // it opened, not at the end of the file.
                const std::size_t openedOn = line;
                ++i;
                while (true) {
                    if (i >= text.size())
                        return refused(concat(atRow(openedOn), "cudzysłów bez zamknięcia"_cp));
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Whatever the file uses, a break inside quotes becomes a single '\n', the one
                    // character boardText has to look for.
                    if (isLineEnd(text[i])) {
                        field += '\n';
                        endOfLine();
                        continue;
                    }
                    field += text[i++];
                }
                // A quoted field makes the record count even when it is empty, so a line holding
                // only "" is not skipped as blank.
                blank = false;
            }
            // Text after a closing quote, or a field without quotes.
            while (i < text.size() && text[i] != separator && !isLineEnd(text[i])) {
                field += text[i++];
                blank = false;
            }
            record.fields.push_back(std::move(field));
            field.clear();
            // A separator promises another field, even at the end of the text: "a;" gives two
            // fields, the second empty.
            if (i < text.size() && text[i] == separator) {
                ++i;
                blank = false;
                continue;
            }
            break;
        }
        if (i < text.size()) endOfLine();
        // Empty lines are dropped but have already been counted, so the row numbers in messages
        // stay right.
        if (!blank) records.push_back(std::move(record));
    }
    return records;
}

// Used for dates, pharmacy names and the header test. Board lines do not pass through it, because
// their leading blanks are part of what is shown.
std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// What a column holds.
enum class Column { Start, Ignored, Line, Pharmacy };

// The two vectors run in parallel: each column pushed needs a push to lineOf too. Columns other
// than Line carry 0 there, so lineOf means something only after the kind of column has been
// checked.
struct Layout {
    std::vector<Column> columns;
    std::vector<std::size_t> lineOf;  // for Line columns: 0-3
};

// A header cell's name, upper-cased and without blanks: "Linia 1" and "LINIA1" are one name.
std::string headerKey(std::string_view cell) {
    std::string key;
    for (char ch : cell)
        if (ch != ' ' && ch != '\t') key += ch;
    pharmacies::UpperCaseName(key);
    return key;
}

// On failure unknown says why: the offending cell, or an empty string when no date column was
// found. The two cannot be confused, since a cell whose key is empty is ignored and never
// reported. A second date column is ignored too, so the first one supplies the start.
std::optional<Layout> headerLayout(const Record& header, std::string& unknown) {
    Layout layout;
    bool start = false;
    for (const std::string& cell : header.fields) {
        const std::string key = headerKey(cell);
        std::size_t line = 0;
        if (key == "OD" || key == "DATA" || key == "POCZĄTEK"_cp || key == "DZIEŃ"_cp) {
            if (start) {
                layout.columns.push_back(Column::Ignored);
            } else {
                layout.columns.push_back(Column::Start);
                start = true;
            }
        } else if (key == "DO" || key == "KONIEC" || key.empty()) {
            layout.columns.push_back(Column::Ignored);
        } else if (key.size() == 6 && key.starts_with("LINIA") && key[5] >= '1' && key[5] <= '4') {
            // The digit gives a line index from 0, so "Linia 3" becomes 2. Line columns may stand
            // in any order, but each line may be named once, or two cells would compete for it.
            line = static_cast<std::size_t>(key[5] - '1');
            for (std::size_t c = 0; c < layout.columns.size(); ++c) {
                if (layout.columns[c] == Column::Line && layout.lineOf[c] == line) {
                    unknown = cell + std::string(" (powtórzona)"_cp);
                    return std::nullopt;
                }
            }
            layout.columns.push_back(Column::Line);
        } else if (key == "APTEKA" || key == "APTEKI" ||
                   (key.size() == 7 && key.starts_with("APTEKA") && key[6] >= '1' && key[6] <= '4')) {
            layout.columns.push_back(Column::Pharmacy);
        } else {
            unknown = cell;
            return std::nullopt;
        }
        layout.lineOf.push_back(line);
    }
    if (!start) {
        unknown.clear();
        return std::nullopt;
    }
    return layout;
}

// Without a header: the date, then the lines.
Layout plainLayout(std::size_t columns) {
    Layout layout;
    layout.columns.push_back(Column::Start);
    layout.lineOf.push_back(0);
    // Fields after the fourth line are checked to be empty.
    for (std::size_t i = 1; i < columns; ++i) {
        layout.columns.push_back(i <= roster::kLineCount ? Column::Line : Column::Ignored);
        layout.lineOf.push_back(i <= roster::kLineCount ? i - 1 : 0);
    }
    return layout;
}

// A control character would not be readable inside the message, so its number is shown instead: a
// tab becomes "kod 9".
std::string shownChar(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) return "kod " + std::to_string(byte);
    return concat("\""_cp, std::string(1, ch), "\""_cp);
}

// Upper-cased text of a line, or why the board cannot take it.
std::optional<std::string> boardText(std::string text, std::size_t limit, std::string& why) {
    if (text.find('\n') != std::string::npos) {
        why = "podział wiersza wewnątrz pola"_cp;
        return std::nullopt;
    }
    pharmacies::UpperCaseName(text);
    if (text.size() > limit) {
        why = concat("tekst dłuższy niż "_cp, std::to_string(limit), " znaków: "_cp, text);
        return std::nullopt;
    }
    for (char ch : text) {
        if (!display::toDisplayCode(ch)) {
            why = concat("znak "_cp, shownChar(ch), ", którego tablica nie pokaże: "_cp, text);
            return std::nullopt;
        }
    }
    return text;
}

std::string dateText(const roster::DutyRecord& d) {
    return sys::formatDate(toDate(d.date()));
}

}  // namespace

sys::Result<CsvDuties> readCsvDuties(std::string_view bytes, std::uint8_t mode) {
    if (bytes.empty()) return refused(std::string("plik jest pusty"_cp));
    auto decoded = decodeToCp852(bytes);
    if (!decoded) return decoded.error();
    CsvDuties out;
    out.encoding = decoded->encoding;
    out.separator = detectSeparator(decoded->cp852);
    auto records = splitRecords(decoded->cp852, out.separator);
    if (!records) return records.error();
    if (records->empty()) return refused(std::string("plik nie zawiera żadnego dyżuru"_cp));

    // A first row whose first field is no date is a header.
    const Record& first = records->front();
    // The test looks at the first field only, so a headerless file whose first date is misspelt is
    // taken to have a header and is refused over its column names.
    out.header = !sys::parseDate(trimmed(first.fields.front()));
    Layout layout;
    if (out.header) {
        std::string unknown;
        auto fromHeader = headerLayout(first, unknown);
        if (!fromHeader) {
            if (unknown.empty())
                return refused(concat(atRow(first.line), "nagłówek bez kolumny daty (Od albo Data)"_cp));
            return refused(concat(atRow(first.line), "nieznana kolumna nagłówka: "_cp, unknown));
        }
        layout = std::move(*fromHeader);
    }
    const std::size_t firstRow = out.header ? 1 : 0;
    if (records->size() == firstRow)
        return refused(std::string("plik zawiera tylko nagłówek, żadnego dyżuru"_cp));
    // Checked before the rows because placing a name depends on the mode. Without a header the
    // layout is still empty here, so such files never need one.
    const bool names = std::count(layout.columns.begin(), layout.columns.end(), Column::Pharmacy) > 0;
    if (names && mode != shared::kModeOneLine && mode != shared::kModeTwoLines)
        return sys::Error{kCsvNeedsMode, std::string("kolumny aptek wymagają trybu pracy 2 albo 4"_cp)};
    // In two-line mode a name may fill two board lines, so it is allowed twice the length; a Line
    // column stays limited to one line.
    const std::size_t nameLimit =
        mode == shared::kModeTwoLines ? 2 * roster::kLineLength : roster::kLineLength;

    struct Row {
        roster::DutyRecord duty;
        std::size_t line;
    };
    std::vector<Row> rows;
    rows.reserve(records->size());
    for (std::size_t r = firstRow; r < records->size(); ++r) {
        const Record& record = (*records)[r];
        const std::string at = atRow(record.line);
        // Rows without a header may differ in width, so the layout is rebuilt for each of them;
        // with a header, one layout serves them all.
        const Layout& use = out.header ? layout : (layout = plainLayout(record.fields.size()), layout);
        if (!out.header && record.fields.size() > 1 + roster::kLineCount) {
            // Empty fields after the lines (a spreadsheet's trailing separators) do not count.
            for (std::size_t f = 1 + roster::kLineCount; f < record.fields.size(); ++f)
                if (!record.fields[f].empty()) return refused(concat(at, "więcej niż 4 linie"_cp));
        }
        if (out.header && record.fields.size() > use.columns.size()) {
            for (std::size_t f = use.columns.size(); f < record.fields.size(); ++f)
                if (!record.fields[f].empty())
                    return refused(concat(at, "więcej pól niż kolumn nagłówka"_cp));
        }
        Row row{{}, record.line};
        display::LinePlacement placement;
        bool dated = false;
        // A row shorter than the layout is accepted, and the lines it does not reach stay empty.
        // Fields beyond the layout were found empty above.
        for (std::size_t f = 0; f < record.fields.size() && f < use.columns.size(); ++f) {
            const std::string& field = record.fields[f];
            std::string why;
            switch (use.columns[f]) {
                case Column::Start: {
                    const auto date = sys::parseDate(trimmed(field));
                    if (!date) return refused(concat(at, "błędna data: "_cp, field));
                    row.duty.setDate(toDutyDate(*date));
                    dated = true;
                    break;
                }
                case Column::Ignored:
                    break;
                case Column::Line: {
                    auto text = boardText(field, roster::kLineLength, why);
                    if (!text)
                        return refused(concat(at, "linia "_cp, std::to_string(use.lineOf[f] + 1), ": ", why));
                    placement.lines[use.lineOf[f]] = *text;
                    break;
                }
                case Column::Pharmacy: {
                    const std::string name = trimmed(field);
                    // An empty pharmacy cell is skipped, so rows with fewer pharmacies than the
                    // header has columns are fine.
                    if (name.empty()) break;
                    auto text = boardText(name, nameLimit, why);
                    if (!text) return refused(concat(at, "apteka: "_cp, why));
                    // The placement is shared by the whole row, so several pharmacy columns are
                    // placed one after another, from left to right, on the same board.
                    display::placePharmacyName(placement, *text, mode);
                    break;
                }
            }
        }
        if (!dated) return refused(concat(at, "brak daty"_cp));
        // Only an empty string counts as no line; a line made of blanks is enough to keep the row.
        const bool anyLine = std::any_of(placement.lines.begin(), placement.lines.end(),
                                         [](const std::string& line) { return !line.empty(); });
        if (!anyLine) return refused(concat(at, "dyżur bez żadnej linii"_cp));
        for (std::size_t i = 0; i < roster::kLineCount; ++i) row.duty.line(i).setText(placement.lines[i]);
        rows.push_back(std::move(row));
    }

    // Sorting lets the loop below find repeated dates by looking one row back. It has to be
    // stable: rows of one date keep their file order, so the error names the later row as the
    // repetition of the earlier.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return roster::compareDates(a.duty.date(), b.duty.date()) < 0;
    });
    out.duties.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The neighbour may itself have been skipped as a repetition, but then its lines equal
        // those of the duty that was kept. With rows A, A, B on one date, the second is dropped
        // and the third is refused.
        if (i > 0 && rows[i - 1].duty.date() == rows[i].duty.date()) {
            if (sameLines(rows[i - 1].duty, rows[i].duty)) continue;
            return refused(concat(atRow(rows[i].line), "data "_cp, dateText(rows[i].duty),
                                  " jest już w wierszu "_cp, std::to_string(rows[i - 1].line),
                                  " z innymi liniami"_cp));
        }
        out.duties.push_back(rows[i].duty);
    }
    out.rows = out.duties.size();
    return out;
}

}  // namespace schedule
