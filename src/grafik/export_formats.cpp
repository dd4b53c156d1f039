#include "grafik/export_formats.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "formats/format_module.h"
#include "grafik/exit_codes.h"
#include "pharmacies/pharmacy_details.h"
#include "schedule/csv_export.h"
#include "schedule/xlsx_export.h"
#include "sys/directory.h"
#include "sys/output_file.h"
#include "sys/text_file.h"
#include "text/cp852.h"
#include "text/quoted.h"

namespace grafik {

namespace {

// One row per format; a new format adds its row and its writer.
constexpr ExportFormat kFormats[] = {
    {".csv", "arkusz kalkulacyjny (UTF-8, średniki)", writeCsvExport},
    {".xlsx", "skoroszyt (Excel, LibreOffice)", writeXlsxExport},
    {".pdf", "grafik do druku (A4)", writePdfExport},
    {".html", "strona WWW", writeHtmlExport},
    {".htm", "strona WWW", writeHtmlExport},
    {".ics", "kalendarz (iCalendar)", writeCalendarExport},
};

// The size check comes first because text.end() minus a longer ending would point before the text.
bool endsWithNoCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) {
                          // tolower is undefined for negative values, which bytes of UTF-8 names
                          // can have as plain char.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

}  // namespace

std::span<const ExportFormat> exportFormats() {
    return kFormats;
}

// Gives null for an unknown extension. "a.html" does not end with ".htm", so the order of the rows
// does not matter.
const ExportFormat* exportFormatFor(std::string_view path) {
    for (const ExportFormat& format : kFormats)
        if (endsWithNoCase(path, format.extension)) return &format;
    return nullptr;
}

std::optional<Failure> outputFileFits(const Tool& tool, const std::string& path) {
    const sys::OutputCheck check = sys::checkOutputFile(path);
    switch (check.kind) {
        case sys::OutputKind::New:
            return std::nullopt;
        case sys::OutputKind::Existing:
            // --plik may name the roster anything, and -C puts it in another folder.
            if (!sys::isSameFile(path, tool.rosterPath())) return std::nullopt;
            return Failure{kExitUsage,
                           "nie można zapisać do pliku " + text::quoted(path) + ": to plik z dyżurami"};
        case sys::OutputKind::DataFile:
            // A wrong name given.
            return Failure{kExitUsage, "nie można zapisać do pliku " + text::quoted(path) + ": " +
                                           text::cp852ToUtf8(check.reason)};
        case sys::OutputKind::Unwritable:
            break;
    }
    return Failure{kExitWriteFailed, "nie można zapisać do pliku " + text::quoted(path) + ": " +
                                         text::cp852ToUtf8(check.reason)};
}

Failure formatFailure(const sys::Error& error, int otherwise) {
    const bool other = error.code == formats::kModuleUnusable || error.code == ENOMEM;
    return Failure{other ? kExitFailure : otherwise, text::cp852ToUtf8(error.reason)};
}

Failure saveFailure(const std::string& path, const sys::Error& error) {
    return Failure{kExitWriteFailed,
                   "nie można zapisać pliku " + text::quoted(path) + ": " + text::cp852ToUtf8(error.reason)};
}

std::optional<Failure> writeOutputFile(const std::string& path, std::string_view bytes) {
    const sys::Status written = sys::writeFileAtomic(path, bytes);
    if (!written) return saveFailure(path, written.error());
    return std::nullopt;
}

std::optional<Failure> writeCsvExport(const Tool&, const ExportRequest& request, std::string&) {
    if (auto refused = schedule::csvExportRefusal(request.duties, request.range))
        return Failure{kExitUsage, text::cp852ToUtf8(refused->reason) + "; niczego nie zapisano"};
    const sys::Status written = schedule::writeCsvFile(request.path, request.duties, request.range);
    if (!written) return saveFailure(request.path, written.error());
    return std::nullopt;
}

std::optional<Failure> writeXlsxExport(const Tool& tool, const ExportRequest& request, std::string&) {
    if (auto refused = schedule::csvExportRefusal(request.duties, request.range))
        return Failure{kExitUsage, text::cp852ToUtf8(refused->reason) + "; niczego nie zapisano"};
    auto details = pharmacies::LoadPharmacyDetails(tool.dataDir);
    if (!details)
        return Failure{kExitUnreadable,
                       "nie można odczytać danych aptek " + text::cp852ToUtf8(details.error().reason)};
    auto bytes = schedule::exportXlsx(request.duties, request.range, &*details);
    if (!bytes) return formatFailure(bytes.error(), kExitFailure);
    return writeOutputFile(request.path, *bytes);
}

}  // namespace grafik
