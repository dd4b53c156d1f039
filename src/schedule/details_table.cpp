#include "schedule/details_table.h"

#include <algorithm>
#include <cerrno>

#include "pharmacies/upper_case_name.h"
#include "roster/duty_record.h"
#include "text/concat.h"
#include "text/cp852.h"
#include "text/quoted.h"
#include "text/trimmed.h"

namespace schedule {

using namespace text::literals;

namespace {

// A cell as one line of text: line breaks (a spreadsheet's wrapped cell) become blanks, blanks at the
// ends go.
std::string oneLine(std::string_view cell) {
    std::string out(cell);
    std::replace(out.begin(), out.end(), '\n', ' ');
    std::replace(out.begin(), out.end(), '\r', ' ');
    return std::string(text::trimmed(out));
}

// what: the detail with its adjective ("adres dłuższy").
std::optional<std::string> tooLong(std::string_view what, std::size_t limit, const std::string& text) {
    if (text.size() <= limit) return std::nullopt;
    return text::concat(what, " niż "_cp, std::to_string(limit), " znaków: "_cp,
                        text::quoted(text, text::Encoding::Cp852));
}

std::optional<std::string> takeName(std::string text, TableDetails& details, std::size_t nameLimit) {
    pharmacies::UpperCaseName(text);
    if (auto why = tooLong("nazwa apteki dłuższa"_cp, nameLimit, text)) return why;
    details.name = std::move(text);
    return std::nullopt;
}

std::optional<std::string> takeDetail(std::optional<std::string>& detail, std::string text,
                                      std::string_view what, std::size_t limit) {
    // An empty cell says nothing: what the details file knows stays.
    if (text.empty()) return std::nullopt;
    if (auto why = tooLong(what, limit, text)) return why;
    detail = std::move(text);
    return std::nullopt;
}

// A name on the pharmacy list is as long as one board line, as typed names are.
constexpr std::size_t kNameLimit = roster::kLineLength;

}  // namespace

std::string headerKey(std::string_view cell) {
    std::string key;
    for (char ch : cell)
        if (ch != ' ' && ch != '\t') key += ch;
    pharmacies::UpperCaseName(key);
    return key;
}

DetailColumn detailColumnOf(std::string_view key) {
    if (key == "NAZWA") return DetailColumn::Name;
    if (key == "NAZWAIADRESAPTEKI") return DetailColumn::NameAndAddress;
    if (key == "ADRES") return DetailColumn::Address;
    if (key == "TELEFON") return DetailColumn::Phone;
    if (key == "UWAGI") return DetailColumn::Note;
    return DetailColumn::None;
}

std::optional<std::string> takeDetailCell(DetailColumn column, std::string_view cell, TableDetails& details,
                                          std::size_t nameLimit) {
    std::string text = oneLine(cell);
    switch (column) {
        case DetailColumn::None:
            return std::nullopt;
        case DetailColumn::Name:
            return takeName(std::move(text), details, nameLimit);
        case DetailColumn::NameAndAddress: {
            const std::size_t comma = text.find(',');
            if (comma == std::string::npos) return takeName(std::move(text), details, nameLimit);
            if (auto why = takeName(oneLine(std::string_view(text).substr(0, comma)), details, nameLimit))
                return why;
            return takeDetail(details.given.address, oneLine(std::string_view(text).substr(comma + 1)),
                              "adres dłuższy"_cp, pharmacies::kMaxAddress);
        }
        case DetailColumn::Address:
            return takeDetail(details.given.address, std::move(text), "adres dłuższy"_cp,
                              pharmacies::kMaxAddress);
        case DetailColumn::Phone:
            return takeDetail(details.given.phone, std::move(text), "telefon dłuższy"_cp,
                              pharmacies::kMaxPhone);
        case DetailColumn::Note:
            return takeDetail(details.given.note, std::move(text), "uwagi dłuższe"_cp, pharmacies::kMaxNote);
    }
    return std::nullopt;
}

std::optional<std::string> addTableDetails(std::vector<TableDetails>& all, TableDetails details) {
    const auto same = std::find_if(all.begin(), all.end(),
                                   [&](const TableDetails& earlier) { return earlier.name == details.name; });
    if (same == all.end()) {
        all.push_back(std::move(details));
        return std::nullopt;
    }
    // Rows of one pharmacy may each give some of its details; only two different texts of one detail clash.
    bool clash = false;
    const auto merge = [&](std::optional<std::string>& kept, const std::optional<std::string>& arriving) {
        if (!arriving) return;
        if (kept && *kept != *arriving) clash = true;
        kept = arriving;
    };
    pharmacies::DetailsUpdate merged = same->given;
    merge(merged.address, details.given.address);
    merge(merged.phone, details.given.phone);
    merge(merged.note, details.given.note);
    if (!clash) {
        same->given = std::move(merged);
        return std::nullopt;
    }
    return text::concat("apteka "_cp, text::quoted(details.name, text::Encoding::Cp852),
                        " jest już w wierszu "_cp, std::to_string(same->row), " z innymi danymi"_cp);
}

sys::Result<DetailsTable> readDetailsTable(TableRows& table) {
    TableRow record;
    auto more = table.next(record);
    if (!more) return more.error();
    if (!*more) return sys::invalidInput(std::string("plik nie zawiera żadnej apteki"_cp));

    DetailsTable out;
    const std::string headerAt = table.at(record.number);
    std::vector<DetailColumn> columns;
    for (const std::string& cell : record.cells) {
        const DetailColumn column = detailColumnOf(headerKey(cell));
        if (column == DetailColumn::None && !headerKey(cell).empty()) out.ignored.push_back(cell);
        // Both name columns give the name, and the second one the address too.
        const auto clashes = [&](DetailColumn other) {
            const bool names = (column == DetailColumn::Name || column == DetailColumn::NameAndAddress) &&
                               (other == DetailColumn::Name || other == DetailColumn::NameAndAddress);
            const bool addresses =
                (column == DetailColumn::Address && other == DetailColumn::NameAndAddress) ||
                (column == DetailColumn::NameAndAddress && other == DetailColumn::Address);
            return column != DetailColumn::None && (other == column || names || addresses);
        };
        if (std::any_of(columns.begin(), columns.end(), clashes))
            return sys::invalidInput(text::concat(headerAt, "kolumna nagłówka powtórzona: "_cp,
                                                  text::quoted(cell, text::Encoding::Cp852)));
        columns.push_back(column);
    }
    if (std::none_of(columns.begin(), columns.end(), [](DetailColumn c) {
            return c == DetailColumn::Name || c == DetailColumn::NameAndAddress;
        }))
        return sys::invalidInput(
            text::concat(headerAt, "nagłówek bez kolumny Nazwa (albo Nazwa i adres apteki)"_cp));

    for (;;) {
        more = table.next(record);
        if (!more) return more.error();
        if (!*more) break;
        const std::string at = table.at(record.number);
        TableDetails details;
        details.row = record.number;
        bool anything = false;
        for (std::size_t c = 0; c < record.cells.size() && c < columns.size(); ++c) {
            if (columns[c] == DetailColumn::None) continue;
            if (!oneLine(record.cells[c]).empty()) anything = true;
            if (auto why = takeDetailCell(columns[c], record.cells[c], details, kNameLimit))
                return sys::invalidInput(text::concat(at, *why));
        }
        if (!anything) continue;  // a row of other columns only, as a table's notes below it
        if (details.name.empty()) return sys::invalidInput(text::concat(at, "dane apteki bez nazwy"_cp));
        if (auto why = addTableDetails(out.pharmacies, std::move(details)))
            return sys::invalidInput(text::concat(at, *why));
    }
    if (out.pharmacies.empty())
        return sys::invalidInput(std::string("plik zawiera tylko nagłówek, żadnej apteki"_cp));
    return out;
}

}  // namespace schedule
