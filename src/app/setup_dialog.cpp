/*
 * Asks for port and mode through two radio groups and copies the picked rows into the program's
 * global state. The constructor lays out the controls and keeps a pointer to each group.
 * runSetupDialog runs the dialog and then calls takeValues, which reads the groups through those
 * pointers, so the dialog must still exist at that point.
 */
#include "app/setup_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "shared/program_state.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/views/application.h"
#include "tv/views/button.h"
#include "tv/views/desktop.h"
#include "tv/views/static_text.h"

namespace app {

using namespace text::literals;

namespace {

// Two choices per group, one per row; the texts beside them say what each row means.
std::vector<std::string> twoUnlabelledChoices() {
    return {std::string(), std::string()};
}

}  // namespace

SetupDialog::SetupDialog() : tv::Dialog(kBounds, "Brak parametrów"_cp) {
    insert(std::make_unique<tv::StaticText>(tv::Rect(4, 2, 30, 3), "Port COM"));
    insert(std::make_unique<tv::StaticText>(tv::Rect(4, 4, 10, 5), "COM 1"));
    insert(std::make_unique<tv::StaticText>(tv::Rect(4, 5, 10, 6), "COM 2"));
    // Rows 4 and 5 line up with the COM 1 and COM 2 texts; move them together.
    portButtons = insert(std::make_unique<tv::RadioButtons>(tv::Rect(11, 4, 16, 6), twoUnlabelledChoices()));
    insert(std::make_unique<tv::StaticText>(tv::Rect(21, 2, 50, 3), "Tryb pracy"));
    insert(std::make_unique<tv::StaticText>(tv::Rect(21, 4, 40, 5), "1 linia na aptekę"_cp));
    insert(std::make_unique<tv::StaticText>(tv::Rect(21, 5, 40, 6), "2 linie na aptekę"_cp));
    modeButtons = insert(std::make_unique<tv::RadioButtons>(tv::Rect(40, 4, 45, 6), twoUnlabelledChoices()));
    insert(std::make_unique<tv::Button>(tv::Rect(19, 7, 29, 9), "Zapisz", tv::cmOK, tv::bfDefault));
}

void SetupDialog::takeValues() const {
    ::DutyApp.ComPort = portButtons->value == 0 ? 0 : 1;
    // Row 0 means one line per pharmacy; any other value counts as two.
    const std::uint8_t mode = modeButtons->value == 0 ? shared::kModeOneLine : shared::kModeTwoLines;
    ::DutyApp.SavedMode = mode;
    OperatingMode = mode;
    ::DutyApp.SettingsChanged = true;
}

void runSetupDialog() {
    SetupDialog dialog;
    // The closing command is ignored, so leaving with Esc takes the rows as they stand.
    tv::execOnDesktop(dialog);
    dialog.takeValues();
}

}  // namespace app
