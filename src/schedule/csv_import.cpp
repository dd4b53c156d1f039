#include "schedule/csv_import.h"

#include <cerrno>
#include <string>
#include <utility>

#include "schedule/csv_records.h"
#include "text/cp852.h"

namespace schedule {

using namespace text::literals;

sys::Result<CsvDuties> readCsvDuties(std::string_view bytes, std::uint8_t mode) {
    if (bytes.empty()) return sys::Error{EINVAL, std::string("plik jest pusty"_cp)};
    auto found = findEncoding(bytes);
    if (!found) return found.error();
    const std::string_view content = bytes.substr(found->byteOrderMark ? 3 : 0);
    CsvDuties out;
    out.encoding = found->encoding;
    out.separator = detectSeparator(content);
    const auto records = csvRecords(content, out.separator, found->encoding);
    auto table = readDutyTable(*records, mode);
    if (!table) return table.error();
    static_cast<TableDuties&>(out) = std::move(*table);
    return out;
}

sys::Result<CsvDetails> readCsvDetails(std::string_view bytes) {
    if (bytes.empty()) return sys::Error{EINVAL, std::string("plik jest pusty"_cp)};
    auto found = findEncoding(bytes);
    if (!found) return found.error();
    const std::string_view content = bytes.substr(found->byteOrderMark ? 3 : 0);
    CsvDetails out;
    out.encoding = found->encoding;
    out.separator = detectSeparator(content);
    const auto records = csvRecords(content, out.separator, found->encoding);
    auto table = readDetailsTable(*records);
    if (!table) return table.error();
    static_cast<DetailsTable&>(out) = std::move(*table);
    return out;
}

}  // namespace schedule
