#include <string>

#include "formats/format_module.h"
#include "grafik/commands.h"
#include "grafik/exit_codes.h"
#include "grafik/export_formats.h"
#include "pharmacies/pharmacy_details.h"
#include "schedule/spreadsheet_import.h"
#include "shared/program_state.h"
#include "sys/directory.h"
#include "sys/text_file.h"
#include "text/cp852.h"
#include "text/quoted.h"

namespace grafik {

int runImport(Tool& tool) {
    const std::string path = tool.args.positional.at(0);
    auto bytes = sys::readFile(path);
    if (!bytes)
        return tool.fail({kExitUnreadable, "nie można odczytać pliku " + text::quoted(path) + ": " +
                                               text::cp852ToUtf8(bytes.error().reason)});
    // The mode matters only for columns of pharmacy names; a file of board lines needs none.
    std::uint8_t mode = shared::kModeNone;
    const std::optional<Failure> noMode = tool.operatingMode(mode);
    schedule::SheetChoice sheet;
    if (auto chosen = tool.args.value("--arkusz")) sheet.sheet = text::utf8ToCp852(*chosen);
    auto read = schedule::readDutyFile(*bytes, path, sheet, mode);
    std::string().swap(*bytes);  // the duties read hold all the roster needs
    if (!read) {
        if (read.error().code == schedule::kCsvNeedsMode && noMode) return tool.fail(*noMode);
        // Not the file's fault: the same failure as any other command that needs the module.
        if (read.error().code == formats::kModuleUnusable) {
            Failure failure = formatFailure(read.error(), kExitFailure);
            return tool.fail({failure.exitCode, failure.reason + "; niczego nie zmieniono"});
        }
        return tool.fail({kExitBadInput, text::quoted(path) + ", " + text::cp852ToUtf8(read.error().reason) +
                                             "; niczego nie zmieniono"});
    }
    const std::size_t limit = mode == shared::kModeTwoLines ? 2 * roster::kLineLength : roster::kLineLength;
    if (read->details.empty()) return putDuties(tool, read->duties, 0, limit);
    // A details file that cannot be read stops the import before the roster is touched.
    if (auto load = pharmacies::LoadPharmacyDetails(tool.dataDir); !load)
        return tool.fail({kExitUnreadable, "nie można odczytać danych aptek " +
                                               text::cp852ToUtf8(load.error().reason) +
                                               "; niczego nie zmieniono"});
    // So does one nobody may write by its mode bits, which would refuse the details after the roster.
    if (const std::string file = pharmacies::pharmacyDetailsPath(tool.dataDir);
        !tool.args.has("--proba") && sys::isReadOnlyFile(file))
        return tool.fail({kExitWriteFailed, "nie można zapisać danych aptek " + text::quoted(file) +
                                                ": plik tylko do odczytu; niczego nie zmieniono"});
    const auto details = std::move(read->details);
    return putDuties(tool, read->duties, 0, limit,
                     [&](bool trial) { return putDetails(tool, details, trial); });
}

}  // namespace grafik
