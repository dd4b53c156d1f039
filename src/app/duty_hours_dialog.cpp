#include "app/duty_hours_dialog.h"

#include <memory>

#include "shared/duty_day.h"
#include "shared/help_contexts.h"
#include "shared/program_state.h"
#include "shared/settings_file.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/views/application.h"
#include "tv/views/button.h"
#include "tv/views/message_box.h"
#include "tv/views/static_text.h"

namespace app {

using namespace text::literals;

namespace {

constexpr std::string_view kTitle = "Godziny dyżuru"_cp;
constexpr std::string_view kChangePrompt = "Zmiana dyżuru o godzinie (G:MM, np. 8:00):"_cp;
constexpr std::string_view kHoursPrompt = "Godziny dyżuru na ogłoszeniu i w grafiku (puste: brak):"_cp;
constexpr std::string_view kNoHour =
    "Godzina zmiany dyżuru musi mieć postać G:MM, od 0:00 do 23:59, np. 8:00 albo 20:30"_cp;
constexpr std::string_view kCannotRead = "Nie można odczytać pliku ustawień "_cp;
constexpr std::string_view kCannotWrite = "Nie można zapisać pliku ustawień "_cp;
// Room for a value the file holds that is no hour, so the user sees what is wrong with it.
constexpr int kChangeLength = 10;
constexpr int kWidth = 64;

std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

DutyHoursDialog::DutyHoursDialog(const std::string& changeHour, const std::string& dutyHours)
    : tv::Dialog(kBounds, kTitle) {
    helpCtx = hcDutyHours;
    insert(std::make_unique<tv::StaticText>(tv::Rect(3, 2, kWidth - 3, 3), kChangePrompt));
    ChangeInput =
        insert(std::make_unique<tv::InputLine>(tv::Rect(3, 3, 3 + kChangeLength + 2, 4), kChangeLength));
    ChangeInput->setText(changeHour);
    insert(std::make_unique<tv::StaticText>(tv::Rect(3, 5, kWidth - 3, 6), kHoursPrompt));
    HoursInput = insert(std::make_unique<tv::InputLine>(tv::Rect(3, 6, kWidth - 3, 7),
                                                        static_cast<int>(shared::kDutyHoursLength)));
    HoursInput->setText(dutyHours);
    insert(std::make_unique<tv::Button>(tv::Rect(18, 8, 28, 10), "OK", tv::cmOK, tv::bfDefault));
    insert(std::make_unique<tv::Button>(tv::Rect(34, 8, 44, 10), "Anuluj", tv::cmCancel, tv::bfNormal));
    ChangeInput->select();
}

bool DutyHoursDialog::valid(std::uint16_t command) {
    if (command == tv::cmOK && !shared::parseChangeHour(ChangeInput->text())) {
        tv::errorBox(kNoHour);
        // Back to the hour, all of it selected, so typing replaces it.
        ChangeInput->select();
        ChangeInput->selectAll(true);
        return false;
    }
    return tv::Dialog::valid(command);
}

void editDutyHours(const std::string& path) {
    tv::Application* app = tv::application();
    if (!app) return;
    const shared::SettingsRead settings = shared::ReadSettings(path);
    // A file that cannot be read is never replaced: its port lines would be lost.
    if (settings.readError) {
        tv::errorBox(std::string(kCannotRead) + path + ": " + settings.readError->reason);
        return;
    }
    DutyHoursDialog dialog(settings.changeHourValue.value_or(shared::changeHourText(settings.changeHour)),
                           settings.dutyHours);
    if (app->executeDialog(dialog) != tv::cmOK) return;
    const shared::ChangeHour change = *shared::parseChangeHour(dialog.ChangeInput->text());
    sys::Status written =
        shared::WriteDutyHours(change, withoutTrailingBlanks(dialog.HoursInput->text()), path);
    // A file made here holds no port yet: the setup dialog's choice goes in now rather than at the end.
    if (written && ::DutyApp.SettingsChanged) {
        written = shared::WriteSettings(::DutyApp.ComPort, ::DutyApp.SavedMode, path);
        if (written) ::DutyApp.SettingsChanged = false;
    }
    if (!written) {
        tv::errorBox(std::string(kCannotWrite) + path + ": " + written.error().reason);
        return;
    }
    shared::ChangeHourInForce = change;
}

}  // namespace app
