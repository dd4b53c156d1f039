#include "schedule/duty_table.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "display/display_code.h"
#include "display/pharmacy_placement.h"
#include "pharmacies/own_duty_marker.h"
#include "pharmacies/upper_case_name.h"
#include "schedule/duty_periods.h"
#include "schedule/roster_changes.h"
#include "shared/program_state.h"
#include "sys/calendar_date.h"
#include "text/concat.h"
#include "text/cp852.h"
#include "text/quoted.h"
#include "text/trimmed.h"

namespace schedule {

using namespace text::literals;

namespace {

// What a column holds.
enum class Column { Start, Ignored, Line, Pharmacy, Detail };

struct Layout {
    std::vector<Column> columns;
    // Which of the pharmacy details a Pharmacy or Detail column gives (None for a plain "Apteka").
    std::vector<DetailColumn> detailOf;
    // Whether the rows give the details of their pharmacy.
    bool details = false;
    // For Line columns the line (0-3); for Pharmacy columns the pharmacy's place in the duty its header
    // numbers (1-4: the line in mode 2, the pair of lines in mode 4), 0 for the first place free.
    std::vector<std::size_t> lineOf;
};

// The number 1-4 that ends a key made of word and the number, or 0.
std::size_t numberAfter(std::string_view key, std::string_view word) {
    if (key.size() != word.size() + 1 || !key.starts_with(word)) return 0;
    const char digit = key.back();
    return digit >= '1' && digit <= '4' ? static_cast<std::size_t>(digit - '0') : 0;
}

// Columns a county's table has beside the duties that say nothing the roster keeps: the row's number
// ("Lp.") and the weekday of the date.
bool isCountyExtraColumn(const std::string& key) {
    return key == "LP" || key == "LP." || key == "L.P." || key == "DZIEŃTYGODNIA"_cp;
}

sys::Result<Layout> headerLayout(const TableRow& header, const std::string& at, std::uint8_t mode) {
    Layout layout;
    // What each column means, as one word per meaning ("OD" for Od, Data, ...), to find one given twice;
    // empty for the columns that may repeat.
    std::vector<std::string> meanings;
    bool exported = false;  // a "Do" column, as the exports write
    for (const std::string& cell : header.cells) {
        const std::string key = headerKey(cell);
        std::string meaning;
        std::size_t number = 0;
        if (key == "OD" || key == "DATA" || key == "POCZĄTEK"_cp || key == "DZIEŃ"_cp) {
            layout.columns.push_back(Column::Start);
            meaning = "OD";
        } else if (key == "DO" || key == "KONIEC") {
            layout.columns.push_back(Column::Ignored);
            exported = true;
            meaning = "DO";
        } else if (key.empty() || isCountyExtraColumn(key)) {
            layout.columns.push_back(Column::Ignored);
        } else if ((number = numberAfter(key, "LINIA")) != 0) {
            layout.columns.push_back(Column::Line);
            meaning = key;
            --number;
        } else if (key == "APTEKA" || key == "APTEKI" || (number = numberAfter(key, "APTEKA")) != 0) {
            if (mode == shared::kModeTwoLines && number > roster::kLineCount / 2)
                return sys::invalidInput(text::concat(at, "kolumna "_cp,
                                                      text::quoted(cell, text::Encoding::Cp852),
                                                      ": w trybie 4 dyżur ma najwyżej 2 apteki"_cp));
            layout.columns.push_back(Column::Pharmacy);
            if (number != 0) meaning = key;
        } else if (const DetailColumn detail = detailColumnOf(key); detail != DetailColumn::None) {
            const bool name = detail == DetailColumn::Name || detail == DetailColumn::NameAndAddress;
            layout.columns.push_back(name ? Column::Pharmacy : Column::Detail);
            layout.detailOf.resize(layout.columns.size() - 1);
            layout.detailOf.push_back(detail);
            layout.details = layout.details || detail != DetailColumn::Name;
            // The name and address column gives an address as the address column does.
            meaning = detail == DetailColumn::NameAndAddress || detail == DetailColumn::Address ? "ADRES"
                      : detail == DetailColumn::Name ? std::string()
                                                     : key;
        } else {
            return sys::invalidInput(text::concat(at, "nieznana kolumna nagłówka: "_cp,
                                                  text::quoted(cell, text::Encoding::Cp852)));
        }
        if (!meaning.empty()) {
            if (std::find(meanings.begin(), meanings.end(), meaning) != meanings.end())
                return sys::invalidInput(text::concat(at, "kolumna nagłówka powtórzona: "_cp,
                                                      text::quoted(cell, text::Encoding::Cp852)));
            meanings.push_back(meaning);
        }
        layout.lineOf.push_back(number);
    }
    if (std::find(layout.columns.begin(), layout.columns.end(), Column::Start) == layout.columns.end())
        return sys::invalidInput(text::concat(at, "nagłówek bez kolumny daty (Od albo Data)"_cp));
    layout.detailOf.resize(layout.columns.size(), DetailColumn::None);
    // An exported roster (its "Do" column tells it) gives its lines, and beside them the details of the
    // pharmacies they name, which the details file already holds: without a pharmacy column they are
    // passed over.
    if (layout.details && std::count(layout.columns.begin(), layout.columns.end(), Column::Pharmacy) == 0 &&
        std::count(layout.columns.begin(), layout.columns.end(), Column::Line) > 0 && exported) {
        for (std::size_t c = 0; c < layout.columns.size(); ++c) {
            if (layout.columns[c] != Column::Detail) continue;
            layout.columns[c] = Column::Ignored;
            layout.detailOf[c] = DetailColumn::None;
        }
        layout.details = false;
    }
    if (layout.details && std::count(layout.columns.begin(), layout.columns.end(), Column::Pharmacy) != 1)
        return sys::invalidInput(
            text::concat(at, "kolumny Adres, Telefon i Uwagi wymagają dokładnie jednej kolumny apteki"_cp));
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

std::string shownChar(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) return "kod " + std::to_string(byte);
    return text::concat("\""_cp, std::string(1, ch), "\""_cp);
}

// Upper-cased text of a line, or why the board cannot take it.
std::optional<std::string> boardText(std::string text, std::size_t limit, std::string& why) {
    if (text.find('\n') != std::string::npos) {
        why = "podział wiersza wewnątrz pola"_cp;
        return std::nullopt;
    }
    pharmacies::UpperCaseName(text);
    if (text.size() > limit) {
        why = text::concat("tekst dłuższy niż "_cp, std::to_string(limit), " znaków: "_cp,
                           text::quoted(text, text::Encoding::Cp852));
        return std::nullopt;
    }
    for (char ch : text) {
        if (!display::toDisplayCode(ch)) {
            why = text::concat("znak "_cp, shownChar(ch), ", którego tablica nie pokaże: "_cp,
                               text::quoted(text, text::Encoding::Cp852));
            return std::nullopt;
        }
    }
    return text;
}

// A pharmacy name of a row and the place its column's header gives it (0: the first place free).
struct PlacedName {
    std::size_t place;
    std::string name;
};

// Puts a row's names on the lines its line columns left free, numbered places first, as choosing them
// in the duty editor places them; or says why they do not fit, since a name is never dropped or written
// over.
std::optional<std::string> placeNames(display::LinePlacement& placement, const std::vector<PlacedName>& names,
                                      std::uint8_t mode) {
    if (names.empty()) return std::nullopt;
    const bool anyLine = std::any_of(placement.lines.begin(), placement.lines.end(),
                                     [](const std::string& line) { return !line.empty(); });
    const bool ownDuty = std::any_of(names.begin(), names.end(), [](const PlacedName& n) {
        return pharmacies::isOwnDutyMarker(n.name.substr(0, roster::kLineLength));
    });
    // The own-duty marker empties a duty's other lines, and a name chosen after it replaces it.
    if ((ownDuty && (names.size() > 1 || anyLine)) || pharmacies::isOwnDutyMarker(placement.lines[0]))
        return std::string("dyżur własny nie łączy się z innymi aptekami ani liniami"_cp);
    const std::size_t width = mode == shared::kModeTwoLines ? 2 : 1;  // lines a name takes
    auto isFree = [&](std::size_t first) {
        for (std::size_t i = first; i < first + width; ++i)
            if (!placement.lines[i].empty()) return false;
        return true;
    };
    for (const bool numbered : {true, false}) {
        for (const PlacedName& n : names) {
            if ((n.place != 0) != numbered) continue;
            const std::string notFitting = text::concat(
                "apteka "_cp, text::quoted(n.name, text::Encoding::Cp852), " nie mieści się: "_cp);
            std::size_t first = 0;
            if (numbered) {
                first = (n.place - 1) * width;
                if (!isFree(first)) {
                    if (width == 1)
                        return text::concat(notFitting, "linia "_cp, std::to_string(first + 1),
                                            " jest już zajęta"_cp);
                    return text::concat(notFitting, "linie "_cp, std::to_string(first + 1), " i "_cp,
                                        std::to_string(first + 2), " są już zajęte"_cp);
                }
            } else {
                while (first < roster::kLineCount && !isFree(first)) first += width;
                if (first == roster::kLineCount)
                    return text::concat(notFitting, width == 1 ? "wszystkie 4 linie są zajęte"_cp
                                                               : "obie pary linii są zajęte"_cp);
            }
            placement.selected = first;
            display::placePharmacyName(placement, n.name, mode);
        }
    }
    return std::nullopt;
}

std::string dateText(const roster::DutyDate& date) {
    return sys::formatDate(toDate(date));
}

// A row read: its date, the line it starts on and its lines in the reader's pool, 32 bytes, so that a
// file of short rows costs little more than itself.
struct ReadRow {
    roster::DutyDate date;
    std::uint32_t line;
    roster::LinePool::Id lines[roster::kLineCount];
};

}  // namespace

bool isDutyHeader(const TableRow& row, std::uint8_t mode) {
    return !row.cells.empty() && headerLayout(row, {}, mode).ok();
}

sys::Result<TableDuties> readDutyTable(TableRows& table, std::uint8_t mode) {
    TableDuties out;
    TableRow record;
    // The next row into record: false after the last one.
    auto next = [&]() -> sys::Result<bool> { return table.next(record); };
    auto more = next();
    if (!more) return more.error();
    if (!*more) return sys::invalidInput(std::string("plik nie zawiera żadnego dyżuru"_cp));

    // A first row whose first field is no date is a header.
    out.header = !sys::parseDate(text::trimmed(record.cells.front()));
    Layout layout;
    if (out.header) {
        auto fromHeader = headerLayout(record, table.at(record.number), mode);
        if (!fromHeader) return fromHeader.error();
        layout = std::move(*fromHeader);
        auto row = next();
        if (!row) return row.error();
        if (!*row) return sys::invalidInput(std::string("plik zawiera tylko nagłówek, żadnego dyżuru"_cp));
    }
    const bool names = std::count(layout.columns.begin(), layout.columns.end(), Column::Pharmacy) > 0;
    if (names && mode != shared::kModeOneLine && mode != shared::kModeTwoLines)
        return sys::Error{kCsvNeedsMode, std::string("kolumny aptek wymagają trybu pracy 2 albo 4"_cp)};
    const std::size_t nameLimit =
        mode == shared::kModeTwoLines ? 2 * roster::kLineLength : roster::kLineLength;

    roster::LinePool pool;
    std::vector<ReadRow> rows;
    std::vector<PlacedName> rowNames;
    while (true) {
        const std::string at = table.at(record.number);
        if (record.number > UINT32_MAX) return sys::invalidInput(text::concat(at, "za dużo wierszy"_cp));
        const Layout& use = out.header ? layout : (layout = plainLayout(record.cells.size()), layout);
        if (!out.header && record.cells.size() > 1 + roster::kLineCount) {
            // Empty fields after the lines (a spreadsheet's trailing separators) do not count.
            for (std::size_t f = 1 + roster::kLineCount; f < record.cells.size(); ++f)
                if (!record.cells[f].empty())
                    return sys::invalidInput(text::concat(at, "więcej niż 4 linie"_cp));
        }
        if (out.header && record.cells.size() > use.columns.size()) {
            for (std::size_t f = use.columns.size(); f < record.cells.size(); ++f)
                if (!record.cells[f].empty())
                    return sys::invalidInput(text::concat(at, "więcej pól niż kolumn nagłówka"_cp));
        }
        ReadRow row{{}, static_cast<std::uint32_t>(record.number), {}};
        display::LinePlacement placement;
        rowNames.clear();
        TableDetails details;
        details.row = record.number;
        bool anyDetail = false;
        bool dated = false;
        for (std::size_t f = 0; f < record.cells.size() && f < use.columns.size(); ++f) {
            const std::string& field = record.cells[f];
            std::string why;
            switch (use.columns[f]) {
                case Column::Start: {
                    const auto date = sys::parseDate(text::trimmed(field));
                    if (!date)
                        return sys::invalidInput(
                            text::concat(at, "błędna data: "_cp, text::quoted(field, text::Encoding::Cp852)));
                    if (!sys::inDateRange(*date))
                        return sys::invalidInput(
                            text::concat(at, text::utf8ToCp852(sys::dateOutOfRange(*date))));
                    row.date = toDutyDate(*date);
                    dated = true;
                    break;
                }
                case Column::Ignored:
                    break;
                case Column::Line: {
                    auto text = boardText(field, roster::kLineLength, why);
                    if (!text)
                        return sys::invalidInput(
                            text::concat(at, "linia "_cp, std::to_string(use.lineOf[f] + 1), ": ", why));
                    placement.lines[use.lineOf[f]] = *text;
                    break;
                }
                case Column::Pharmacy: {
                    std::string name = field;
                    if (use.detailOf[f] == DetailColumn::NameAndAddress) {
                        // The name is what comes before the first comma; the address is read on.
                        if (auto bad = takeDetailCell(use.detailOf[f], field, details, nameLimit))
                            return sys::invalidInput(text::concat(at, *bad));
                        anyDetail = anyDetail || details.given.address.has_value();
                        name = details.name;
                    }
                    if (field.empty()) break;
                    auto text = boardText(name, nameLimit, why);
                    if (!text) return sys::invalidInput(text::concat(at, "apteka: "_cp, why));
                    details.name = *text;
                    rowNames.push_back({use.lineOf[f], std::move(*text)});
                    break;
                }
                case Column::Detail: {
                    if (auto bad = takeDetailCell(use.detailOf[f], field, details, nameLimit))
                        return sys::invalidInput(text::concat(at, *bad));
                    break;
                }
            }
        }
        if (!dated) return sys::invalidInput(text::concat(at, "brak daty"_cp));
        if (use.details) {
            const pharmacies::DetailsUpdate& given = details.given;
            anyDetail = anyDetail || (given.address && !given.address->empty()) ||
                        (given.phone && !given.phone->empty()) || (given.note && !given.note->empty());
            if (details.name.empty() && anyDetail)
                return sys::invalidInput(text::concat(at, "dane apteki bez nazwy"_cp));
            if (!details.name.empty())
                if (auto why = addTableDetails(out.details, std::move(details)))
                    return sys::invalidInput(text::concat(at, *why));
        }
        if (auto why = placeNames(placement, rowNames, mode))
            return sys::invalidInput(text::concat(at, *why));
        const bool anyLine = std::any_of(placement.lines.begin(), placement.lines.end(),
                                         [](const std::string& line) { return !line.empty(); });
        if (!anyLine) return sys::invalidInput(text::concat(at, "dyżur bez żadnej linii"_cp));
        for (std::size_t i = 0; i < roster::kLineCount; ++i) {
            const roster::ShortString40 line(placement.lines[i]);
            row.lines[i] = pool.intern(line);
        }
        rows.push_back(row);
        auto another = next();
        if (!another) return another.error();
        if (!*another) break;
    }

    // In date order, rows of one date in file order; lines are equal when their numbers in the pool are.
    std::sort(rows.begin(), rows.end(), [](const ReadRow& a, const ReadRow& b) {
        const int c = roster::compareDates(a.date, b.date);
        return c != 0 ? c < 0 : a.line < b.line;
    });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (kept > 0 && rows[kept - 1].date == rows[i].date) {
            if (std::equal(std::begin(rows[i].lines), std::end(rows[i].lines),
                           std::begin(rows[kept - 1].lines)))
                continue;
            return sys::invalidInput(text::concat(
                table.at(rows[i].line), "data "_cp, dateText(rows[i].date), " jest już w wierszu "_cp,
                std::to_string(rows[kept - 1].line), " z innymi liniami"_cp));
        }
        rows[kept++] = rows[i];
    }
    roster::DutyCollection::Batch batch(out.duties);
    batch.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        roster::DutyRecord duty;
        duty.setDate(rows[i].date);
        for (std::size_t l = 0; l < roster::kLineCount; ++l)
            duty.line(l).setText(pool.text(rows[i].lines[l]));
        batch.add(duty);
    }
    std::vector<ReadRow>().swap(rows);
    pool.clear();
    out.duties.merge(std::move(batch), roster::SameDate::KeepExisting);
    out.rows = out.duties.count();
    return out;
}

}  // namespace schedule
