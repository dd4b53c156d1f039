#include "schedule/csv_file_dialogs.h"

#include <string>

#include "pharmacies/pharmacy_details.h"
#include "roster/roster_file_dialog.h"
#include "schedule/change_text.h"
#include "schedule/program_roster.h"
#include "schedule/spreadsheet_import.h"
#include "shared/help_contexts.h"
#include "shared/program_state.h"
#include "sys/file_name.h"
#include "sys/text_file.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/views/application.h"
#include "tv/views/message_box.h"

namespace schedule {

using namespace text::literals;

namespace {

// The export writes a CSV file or a workbook, by the name typed.
constexpr std::string_view kCsvPattern = "*.csv;*.xlsx";
// The import takes workbooks as well.
constexpr std::string_view kImportPattern = "*.csv;*.xlsx;*.ods";
constexpr std::string_view kImportTitle = "Import z arkusza"_cp;

void tell(std::string_view text) {
    tv::messageBox(text, tv::mfInformation | tv::mfOKButton);
}

}  // namespace

std::optional<std::string> chooseSheetFile(std::string_view title, bool saving) {
    tv::Application* app = tv::application();
    if (!app) return std::nullopt;
    roster::RosterFileDialog dialog(roster::kRosterFileDialogBounds, saving, title,
                                    saving ? kCsvPattern : kImportPattern);
    dialog.helpCtx = saving ? hcExportCsv : hcImportSheet;
    if (saving) {
        dialog.NameLine->setText("");
        FileEntryUsable = false;
        dialog.NameLine->select();
    }
    if (app->executeDialog(dialog) != tv::cmOK) return std::nullopt;
    if (dialog.NameLine->text().empty()) {
        tv::errorBox("Nie podano nazwy pliku."_cp);
        return std::nullopt;
    }
    if (!FileEntryUsable) {
        tv::errorBox("Wybrana pozycja nie jest zwykłym plikiem: wpisz nazwę albo wybierz plik z listy."_cp);
        return std::nullopt;
    }
    return dialog.NameLine->fileName();
}

void ImportCsvFile() {
    roster::RosterViewer* list = programRoster();
    if (!list) return;
    const auto name = chooseSheetFile(kImportTitle, false);
    if (!name) return;
    auto bytes = sys::readFile(*name);
    if (!bytes) {
        tv::errorBox(std::string("Nie można odczytać pliku "_cp) + sys::shownFileName(*name) + ": " +
                     bytes.error().reason);
        return;
    }
    auto read = readDutyFile(*bytes, *name, {}, OperatingMode);
    std::string().swap(*bytes);  // the duties read hold all the roster needs
    if (!read) {
        tv::errorBox(sys::shownFileName(*name) + ", " + read.error().reason);
        return;
    }
    // The pharmacies' details the table gives go to the details file; one that cannot be read stops the
    // import before anything changes, as it is never replaced.
    pharmacies::PharmacyDetailsTable details;
    if (!read->details.empty()) {
        auto load = pharmacies::LoadPharmacyDetails();
        if (!load) {
            tv::errorBox(std::string("Nie można odczytać danych aptek: "_cp) + load.error().reason);
            return;
        }
        details = std::move(*load);
    }
    const RosterChanges changes = compareWithRoster(list->Duties, read->duties);
    const ConflictChoice choice = askAboutConflicts(changes);
    if (choice == ConflictChoice::Cancel) return;
    const roster::MergeResult result =
        storeInProgramRoster(*list, read->duties, choice == ConflictChoice::Replace);
    std::size_t changed = 0;
    for (const TableDetails& row : read->details)
        if (details.update(row.name, row.given)) ++changed;
    if (changed > 0) {
        if (sys::Status saved = pharmacies::SavePharmacyDetails(details); !saved) {
            tv::errorBox(std::string("Nie można zapisać danych aptek: "_cp) + saved.error().reason);
            return;
        }
    }
    std::string told = storedText(result);
    if (!read->details.empty())
        told += std::string(" Zmienione dane aptek: "_cp) + std::to_string(changed) + ".";
    tell(told);
}

}  // namespace schedule
