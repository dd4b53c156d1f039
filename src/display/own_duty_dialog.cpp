#include "display/own_duty_dialog.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "display/board_lines_input.h"
#include "sys/fixed_file_name.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/views/application.h"
#include "tv/views/button.h"
#include "tv/views/dialog.h"
#include "tv/views/message_box.h"
#include "tv/views/static_text.h"

namespace display {

namespace {

using namespace text::literals;

// The own-duty file as the folder holds it (a DOS copy is upper-case).
std::string ownDutyFile() {
    return sys::findFixedFileName(kOwnDutyFile);
}

void showError(std::string_view what, const std::string& file, const sys::Error& error) {
    tv::errorBox(std::string(what) + file + ": " + error.reason);
}

}  // namespace

std::optional<OwnDutyText> readOwnDutyOrTell() {
    const std::string file = ownDutyFile();
    auto text = ReadOwnDutyText(file);
    if (!text) {
        showError("Nie mogę odczytać pliku "_cp, file, text.error());
        return std::nullopt;
    }
    return std::move(*text);
}

void EditOwnDuty() {
    tv::Application* app = tv::application();
    if (!app) return;
    // Saving over a file whose text could not be shown would lose it.
    const std::optional<OwnDutyText> text = readOwnDutyOrTell();
    if (!text) return;

    tv::Dialog dialog(kOwnDutyDialogBounds, "Ustalenie własnego dyżuru"_cp);
    dialog.insert(std::make_unique<tv::StaticText>(tv::Rect(14, 2, 42, 3), "Wpisz tekst własnego dyżuru"_cp));
    dialog.insert(std::make_unique<tv::StaticText>(tv::Rect(17, 3, 41, 4), "TAB - następna linia"_cp));
    dialog.insert(
        std::make_unique<tv::Button>(tv::Rect(28, 10, 38, 12), "Anuluj"_cp, tv::cmCancel, tv::bfNormal));
    dialog.insert(
        std::make_unique<tv::Button>(tv::Rect(15, 10, 25, 12), "Zapisz"_cp, tv::cmOK, tv::bfDefault));
    const BoardLineInputs inputs = insertBoardLineInputs(dialog, 4);
    // A longer file line shows its first 40.
    for (std::size_t i = 0; i < kOwnDutyLines; ++i) inputs[i]->setText(text->lines[i]);
    inputs.front()->select();
    if (app->executeDialog(dialog) != tv::cmOK) return;

    OwnDutyText edited;
    edited.lines = upperCasedLines(inputs);
    const std::string file = ownDutyFile();
    if (auto written = WriteOwnDutyText(edited, file); !written)
        showError("Nie mogę zapisać pliku "_cp, file, written.error());
}

}  // namespace display
