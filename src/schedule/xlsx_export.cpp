#include "schedule/xlsx_export.h"

#include <cerrno>
#include <string_view>
#include <vector>

#include "formats/format_module.h"
#include "formats/string_sink.h"
#include "schedule/polish_holidays.h"
#include "sys/text_file.h"
#include "text/concat.h"
#include "text/cp852.h"

namespace schedule {

using namespace text::literals;

namespace {

constexpr const char* kSheetName = "Dyżury";
constexpr const char* kHeader[] = {"Od",      "Do",      "Linia 1", "Linia 2",
                                   "Linia 3", "Linia 4", "Adres",   "Telefon"};
constexpr std::size_t kPlainColumns = 6;

formats::CalendarDate calendarDate(const sys::Date& date) {
    return {date.year, date.month, date.day};
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// The details of the pharmacies a duty's lines name: a line alone, or two lines together (a name over a
// pair of lines in mode 4), each pharmacy once, in the order of the lines.
std::vector<const pharmacies::PharmacyDetails*> detailsOf(const roster::DutyRecord& duty,
                                                          const pharmacies::PharmacyDetailsTable& table) {
    std::vector<const pharmacies::PharmacyDetails*> found;
    auto add = [&](const std::string& name) {
        if (name.empty()) return false;
        const pharmacies::PharmacyDetails* d = table.find(name);
        if (!d) return false;
        for (const auto* seen : found)
            if (seen == d) return true;
        found.push_back(d);
        return true;
    };
    for (std::size_t l = 0; l < roster::kLineCount; ++l) {
        const std::string line = trimmed(duty.line(l).text());
        if (add(line)) continue;
        if (l + 1 < roster::kLineCount && l % 2 == 0)
            if (add(trimmed(text::concat(duty.line(l).text(), duty.line(l + 1).text())))) ++l;
    }
    return found;
}

std::string joined(const std::vector<const pharmacies::PharmacyDetails*>& found,
                   std::string pharmacies::PharmacyDetails::*field) {
    std::string out;
    for (const auto* d : found) {
        if ((d->*field).empty()) continue;
        if (!out.empty()) out += " / ";
        out += d->*field;
    }
    return text::cp852ToUtf8(out);
}

}  // namespace

sys::Result<std::string> exportXlsx(const roster::DutyCollection& duties, DutyRange range,
                                    const pharmacies::PharmacyDetailsTable* details) {
    auto library = formats::formatLibrary();
    if (!library) return library.error();
    const bool withDetails = details && !details->empty();
    const std::size_t columns = withDetails ? std::size(kHeader) : kPlainColumns;
    const std::size_t end = std::min(range.end, duties.count());
    const std::size_t rows = end > range.first ? end - range.first : 0;
    // The texts live here while the module writes; the cells point into them.
    std::vector<std::string> texts;
    texts.reserve(rows * columns);
    std::vector<formats::TableCellData> cells;
    cells.reserve(rows * columns);
    std::vector<unsigned char> shaded;
    shaded.reserve(rows);
    auto textCell = [&](std::string utf8) {
        texts.push_back(std::move(utf8));
        cells.push_back({formats::CellKind::Text, texts.back().data(), texts.back().size(), {}});
    };
    for (std::size_t i = range.first; i < end; ++i) {
        const auto duty = duties.at(i);
        const sys::Date start = toDate(duty->date());
        cells.push_back({formats::CellKind::Date, nullptr, 0, calendarDate(start)});
        if (const auto period = dutyPeriod(duties, i))
            cells.push_back({formats::CellKind::Date, nullptr, 0, calendarDate(toDate(period->last))});
        else
            cells.push_back({formats::CellKind::Text, "", 0, {}});
        for (std::size_t l = 0; l < roster::kLineCount; ++l)
            textCell(text::cp852ToUtf8(duty->line(l).text()));
        if (withDetails) {
            const auto found = detailsOf(*duty, *details);
            textCell(joined(found, &pharmacies::PharmacyDetails::address));
            textCell(joined(found, &pharmacies::PharmacyDetails::phone));
        }
        shaded.push_back(isDayOff(start) ? 1 : 0);
    }
    const formats::WorkbookTableData table{kSheetName, kHeader, columns, cells.data(), shaded.data(), rows};
    formats::StringSink bytes;
    if (const char* why = (*library)->writeWorkbook(&table, formats::StringSink::append, &bytes)) {
        if (bytes.outOfMemory) return sys::Error{ENOMEM, std::string("brak pamięci"_cp)};
        return sys::Error{EIO, std::string("nie można utworzyć skoroszytu: "_cp) + why};
    }
    return std::move(bytes.bytes);
}

sys::Status writeXlsxFile(const std::string& path, const roster::DutyCollection& duties, DutyRange range,
                          const pharmacies::PharmacyDetailsTable* details) {
    auto bytes = exportXlsx(duties, range, details);
    if (!bytes) return bytes.error();
    return sys::writeFileAtomic(path, *bytes);
}

}  // namespace schedule
