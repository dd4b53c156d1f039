#include "pharmacies/pharmacy_details.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "pharmacies/upper_case_name.h"
#include "sys/directory.h"
#include "sys/fixed_file_name.h"
#include "sys/text_file.h"
#include "text/concat.h"
#include "text/cp852.h"
#include "text/csv_field.h"
#include "text/csv_reader.h"
#include "text/quoted.h"

namespace pharmacies {

using namespace text::literals;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kSeparator = ';';

// The columns in the order the file writes them.
enum class Column { Name, Address, Phone, Note };
constexpr std::array<std::string_view, 4> kHeader = {"Nazwa", "Adres", "Telefon", "Uwagi"};

std::string upperCased(std::string_view name) {
    std::string key(name);
    UpperCaseName(key);
    return key;
}

sys::Error refused(std::size_t row, std::string_view why) {
    return sys::Error{EINVAL, text::concat("wiersz "_cp, std::to_string(row), ": ", why)};
}

void appendRow(std::string& out, const std::array<std::string_view, 4>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += kSeparator;
        text::appendCsvField(out, text::cp852ToUtf8(fields[i]));
    }
    out += "\r\n";
}

// The file's records one after another, each field as the file writes it (still UTF-8).
class RecordReader {
  public:
    explicit RecordReader(std::string_view text) : csv_(text, kSeparator) {}

    // The next record that is not a blank line; false after the last; an error for a quote left open.
    sys::Result<bool> next(std::vector<std::string>& fields, std::size_t& row) {
        if (!csv_.nextRecord(row)) return false;
        fields.clear();
        do {
            if (!csv_.nextField(field_)) return refused(row, "cudzysłów bez zamknięcia"_cp);
            fields.push_back(std::move(field_.text));
        } while (csv_.more());
        return true;
    }

  private:
    text::CsvReader csv_;
    text::CsvReader::Field field_;
};

bool isUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = text::utf8SequenceLength(bytes, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

// The file as a spreadsheet saves it back as "CSV" on a Polish Windows (Windows-1250, no byte order mark),
// turned into UTF-8 by iconv; none when it holds a byte Windows-1250 leaves undefined (0x81, 0x83, ...).
// A Windows-1250 byte becomes at most three UTF-8 bytes.
std::optional<std::string> windows1250ToUtf8(std::string_view bytes) {
    iconv_t convert = ::iconv_open("UTF-8", "WINDOWS-1250");
    if (convert == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(bytes.size() * 3, '\0');
    std::string in(bytes);
    char* from = in.data();
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const std::size_t done = ::iconv(convert, &from, &fromLeft, &to, &toLeft);
    ::iconv_close(convert);
    if (done == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - toLeft);
    return out;
}

// A field in code page 852, or why it cannot be.
std::optional<std::string> cp852Field(std::string_view utf8, std::string& why) {
    std::string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (utf8[pos] == '\n') {
            why = "podział wiersza wewnątrz pola"_cp;
            return std::nullopt;
        }
        const std::size_t length = text::utf8SequenceLength(utf8, pos);
        if (length == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(utf8[pos]));
            why = text::concat("bajt "_cp, std::string_view(hex), " nie należy do tekstu UTF-8"_cp);
            return std::nullopt;
        }
        const std::string_view sequence = utf8.substr(pos, length);
        std::size_t at = 0;
        const int byte = text::unicodeToCp852(text::decodeUtf8(sequence, at));
        if (byte < 0) {
            // The character itself cannot be shown in code page 852: its bytes are.
            std::string bytes;
            for (char ch : sequence) {
                char hex[4];
                std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(ch));
                bytes += hex;
            }
            why = text::concat("znak o bajtach"_cp, bytes, " nie ma odpowiednika w stronie kodowej 852"_cp);
            return std::nullopt;
        }
        out += static_cast<char>(byte);
        pos += length;
    }
    return out;
}

}  // namespace

std::vector<PharmacyDetailsTable::Row>::iterator PharmacyDetailsTable::rowOf(std::string_view name) {
    const std::string key = upperCased(name);
    return std::find_if(rows_.begin(), rows_.end(),
                        [&](const Row& row) { return upperCased(row.name) == key; });
}

const PharmacyDetails* PharmacyDetailsTable::find(std::string_view name) const {
    const std::string key = upperCased(name);
    for (const Row& row : rows_)
        if (upperCased(row.name) == key) return &row.details;
    return nullptr;
}

bool PharmacyDetailsTable::set(std::string_view name, const PharmacyDetails& details) {
    const auto row = rowOf(name);
    if (row == rows_.end()) {
        if (details.empty()) return false;
        rows_.push_back({std::string(name), details});
        return true;
    }
    if (row->details == details) return false;
    if (details.empty())
        rows_.erase(row);
    else
        row->details = details;
    return true;
}

PharmacyDetails DetailsUpdate::appliedTo(PharmacyDetails details) const {
    if (address) details.address = *address;
    if (phone) details.phone = *phone;
    if (note) details.note = *note;
    return details;
}

bool PharmacyDetailsTable::update(std::string_view name, const DetailsUpdate& given) {
    const PharmacyDetails* known = find(name);
    return set(name, given.appliedTo(known ? *known : PharmacyDetails()));
}

bool PharmacyDetailsTable::rename(std::string_view from, std::string_view to) {
    if (upperCased(from) == upperCased(to)) return false;
    const auto old = rowOf(from);
    if (old == rows_.end()) return false;
    const std::size_t index = static_cast<std::size_t>(old - rows_.begin());
    rows_[index].name = std::string(to);
    // The new name's earlier row, if any: the carried details replace it.
    const std::string key = upperCased(to);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (i != index && upperCased(rows_[i].name) == key) {
            rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return true;
}

std::string pharmacyDetailsText(const PharmacyDetailsTable& table) {
    std::string out(kByteOrderMark);
    appendRow(out, kHeader);
    for (const PharmacyDetailsTable::Row& row : table.rows())
        appendRow(out, {row.name, row.details.address, row.details.phone, row.details.note});
    return out;
}

sys::Result<PharmacyDetailsTable> readPharmacyDetailsText(std::string_view text) {
    std::optional<std::string> converted;
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    else if (!isUtf8(text) && (converted = windows1250ToUtf8(text)))
        text = *converted;
    RecordReader reader(text);
    std::vector<std::string> fields;
    std::size_t row = 0;
    auto more = reader.next(fields, row);
    if (!more) return more.error();
    PharmacyDetailsTable table;
    if (!*more) return table;

    // Where each column of the file goes; the header names every column once.
    std::vector<Column> columns;
    std::array<bool, kHeader.size()> seen{};
    for (const std::string& cell : fields) {
        const std::string key = upperCased(cell);
        const auto it = std::find_if(kHeader.begin(), kHeader.end(),
                                     [&](std::string_view name) { return upperCased(name) == key; });
        if (it == kHeader.end())
            return refused(row, text::concat("nieznana kolumna nagłówka: "_cp,
                                             text::quoted(text::utf8ToCp852(cell), text::Encoding::Cp852)));
        const auto column = static_cast<std::size_t>(it - kHeader.begin());
        if (seen[column])
            return refused(row, text::concat("kolumna nagłówka powtórzona: "_cp,
                                             text::quoted(text::utf8ToCp852(cell), text::Encoding::Cp852)));
        seen[column] = true;
        columns.push_back(static_cast<Column>(column));
    }
    if (!seen[static_cast<std::size_t>(Column::Name)]) return refused(row, "nagłówek bez kolumny Nazwa"_cp);

    for (;;) {
        more = reader.next(fields, row);
        if (!more) return more.error();
        if (!*more) break;
        if (fields.size() > columns.size()) {
            for (std::size_t f = columns.size(); f < fields.size(); ++f)
                if (!fields[f].empty()) return refused(row, "więcej pól niż kolumn nagłówka"_cp);
        }
        PharmacyDetailsTable::Row read;
        for (std::size_t f = 0; f < fields.size() && f < columns.size(); ++f) {
            std::string why;
            auto field = cp852Field(fields[f], why);
            if (!field) return refused(row, why);
            switch (columns[f]) {
                case Column::Name:
                    read.name = std::move(*field);
                    break;
                case Column::Address:
                    read.details.address = std::move(*field);
                    break;
                case Column::Phone:
                    read.details.phone = std::move(*field);
                    break;
                case Column::Note:
                    read.details.note = std::move(*field);
                    break;
            }
        }
        // A row a spreadsheet keeps after its cells were emptied holds nothing; a detail without a name
        // is a fault.
        if (read.name.empty() && read.details.empty()) continue;
        if (read.name.empty()) return refused(row, "brak nazwy apteki"_cp);
        table.append(std::move(read));
    }
    return table;
}

std::string pharmacyDetailsPath(const std::string& folder) {
    return sys::fixedFilePath(kPharmacyDetailsFile, folder);
}

sys::Result<PharmacyDetailsTable> LoadPharmacyDetails(const std::string& folder) {
    const std::string path = pharmacyDetailsPath(folder);
    auto bytes = sys::readTextFile(path);
    if (!bytes) {
        if (bytes.error().code == ENOENT) return PharmacyDetailsTable();
        return sys::Error{bytes.error().code, path + ": " + bytes.error().reason};
    }
    auto table = readPharmacyDetailsText(*bytes);
    if (!table) return sys::Error{table.error().code, path + ", " + table.error().reason};
    return table;
}

sys::Status SavePharmacyDetails(const PharmacyDetailsTable& table, const std::string& folder) {
    const std::string path = pharmacyDetailsPath(folder);
    // A file nobody may write by its mode bits stays as it is, also for root, whose rename would
    // otherwise replace it.
    if (sys::isReadOnlyFile(path)) return sys::Error{EACCES, path + ": plik tylko do odczytu"};
    sys::Status saved = sys::writeFileAtomic(path, pharmacyDetailsText(table));
    if (!saved) return sys::Error{saved.error().code, path + ": " + saved.error().reason};
    return saved;
}

}  // namespace pharmacies
