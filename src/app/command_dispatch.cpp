#include "app/command_dispatch.h"

#include "app/about_box.h"
#include "app/help_window.h"
#include "display/own_duty_dialog.h"
#include "display/send_operations.h"
#include "schedule/csv_file_dialogs.h"
#include "schedule/rotation_dialog.h"
#include "shared/commands.h"
#include "tv/core/commands.h"

namespace app {

namespace {

// Help pages the help commands start at.
constexpr std::uint8_t kHelpProgramPage = 0;
constexpr std::uint8_t kHelpWindowsPage = 1;
constexpr std::uint8_t kHelpMenuPage = 5;
constexpr std::uint8_t kHelpCreateDutyPage = 9;
constexpr std::uint8_t kHelpCreateListPage = 10;

bool isRebroadcast(std::uint16_t command) {
    switch (command) {
        case cmAddPharmacy:
        case cmDeletePharmacy:
        case cmModifyPharmacy:
        case cmPharmacyDetails:
        case cmOpenRoster:
        case cmSaveRoster:
        case cmClearEditor:
        case cmDeleteDuty:
        case cmInsertDuty:
        case cmNewRoster:
        case cmExit:
        case cmClearLine:
        case cmSendText:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool dispatchCommand(tv::Desktop* deskTop, std::uint16_t command) {
    if (isRebroadcast(command)) {
        tv::message(deskTop, tv::evBroadcast, command, nullptr);
        return true;
    }
    switch (command) {
        case cmNextWindow:
            tv::message(deskTop, tv::evCommand, tv::cmNext, nullptr);
            break;
        case cmPrevWindow:
            tv::message(deskTop, tv::evCommand, tv::cmPrev, nullptr);
            break;
        case cmHelpProgram:
            ShowHelp(kHelpProgramPage);
            break;
        case cmHelpWindows:
            ShowHelp(kHelpWindowsPage);
            break;
        case cmHelpMenu:
            ShowHelp(kHelpMenuPage);
            break;
        case cmHelpCreateDuty:
            ShowHelp(kHelpCreateDutyPage);
            break;
        case cmHelpCreateList:
            ShowHelp(kHelpCreateListPage);
            break;
        case cmHelpGrafik:
            ShowHelp(kGrafikHelpPage);
            break;
        case cmHelpPharmacyDetails:
            ShowHelp(kPharmacyDetailsHelpPage);
            break;
        case cmAbout:
            showAboutBox();
            break;
        case cmSendOwnDuty:
            display::SendOwnDuty();
            break;
        case cmSetOwnDuty:
            display::EditOwnDuty();
            break;
        case cmRotation:
            schedule::RunRotation();
            break;
        case cmImportCsv:
            schedule::ImportCsvFile();
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace app
