#include "schedule/csv_import.h"

#include <string>
#include <type_traits>
#include <utility>

#include "schedule/csv_records.h"
#include "text/cp852.h"

namespace schedule {

using namespace text::literals;

namespace {

// A CSV file's records taken by readTable, with the encoding and separator found for them (Out is the
// table readTable gives plus those two).
template <class Out, class ReadTable>
sys::Result<Out> readCsv(std::string_view bytes, const ReadTable& readTable) {
    if (bytes.empty()) return sys::invalidInput(std::string("plik jest pusty"_cp));
    auto found = findEncoding(bytes);
    if (!found) return found.error();
    const std::string_view content = bytes.substr(found->byteOrderMark ? 3 : 0);
    Out out;
    out.encoding = found->encoding;
    out.separator = detectSeparator(content);
    const auto records = csvRecords(content, out.separator, found->encoding);
    auto table = readTable(*records);
    if (!table) return table.error();
    using Table = std::remove_cvref_t<decltype(*table)>;
    static_cast<Table&>(out) = std::move(*table);
    return out;
}

}  // namespace

sys::Result<CsvDuties> readCsvDuties(std::string_view bytes, std::uint8_t mode) {
    return readCsv<CsvDuties>(bytes, [mode](TableRows& rows) { return readDutyTable(rows, mode); });
}

sys::Result<CsvDetails> readCsvDetails(std::string_view bytes) {
    return readCsv<CsvDetails>(bytes, [](TableRows& rows) { return readDetailsTable(rows); });
}

}  // namespace schedule
