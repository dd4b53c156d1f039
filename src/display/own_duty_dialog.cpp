#include "display/own_duty_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "display/own_duty_text.h"
#include "pharmacies/upper_case_name.h"
#include "tv/core/commands.h"
#include "tv/core/cp852.h"
#include "tv/views/application.h"
#include "tv/views/button.h"
#include "tv/views/dialog.h"
#include "tv/views/input_line.h"
#include "tv/views/message_box.h"
#include "tv/views/static_text.h"

namespace display {

namespace {

using namespace tv::literals;

constexpr int kTextMaxLength = 40;

void showError(std::string_view what, const sys::Error& error) {
    tv::messageBox(std::string(what) + kOwnDutyFile + ": " + error.reason, tv::mfError | tv::mfOKButton);
}

}  // namespace

void EditOwnDuty() {
    tv::Application* app = tv::application();
    if (!app) return;
    auto text = ReadOwnDutyText();
    if (!text) {
        // Saving over a file whose text could not be shown would lose it.
        showError("Nie mogę odczytać pliku "_cp, text.error());
        return;
    }

    tv::Dialog dialog(kOwnDutyDialogBounds, "Ustalenie własnego dyżuru"_cp);
    dialog.insert(std::make_unique<tv::StaticText>(tv::Rect(14, 2, 42, 3), "Wpisz tekst własnego dyżuru"_cp));
    dialog.insert(std::make_unique<tv::StaticText>(tv::Rect(17, 3, 41, 4), "TAB - następna linia"_cp));
    dialog.insert(
        std::make_unique<tv::Button>(tv::Rect(28, 10, 38, 12), "Anuluj"_cp, tv::cmCancel, tv::bfNormal));
    dialog.insert(
        std::make_unique<tv::Button>(tv::Rect(15, 10, 25, 12), "Zapisz"_cp, tv::cmOK, tv::bfDefault));
    std::vector<tv::InputLine*> inputs;
    for (int i = 0; i < static_cast<int>(kOwnDutyLines); ++i) {
        const int y = 5 + i;
        const char number[] = {static_cast<char>('1' + i), '\0'};
        dialog.insert(std::make_unique<tv::StaticText>(tv::Rect(4, y, 5, y + 1), number));
        auto* input =
            dialog.insert(std::make_unique<tv::InputLine>(tv::Rect(6, y, 48, y + 1), kTextMaxLength));
        input->setText(text->lines[static_cast<std::size_t>(i)]);  // a longer file line shows its first 40
        inputs.push_back(input);
    }
    inputs.front()->select();
    if (app->executeDialog(dialog) != tv::cmOK) return;

    OwnDutyText edited;
    for (std::size_t i = 0; i < kOwnDutyLines; ++i) {
        edited.lines[i] = inputs[i]->text();
        pharmacies::UpperCaseName(edited.lines[i]);
    }
    if (auto written = WriteOwnDutyText(edited); !written)
        showError("Nie mogę zapisać pliku "_cp, written.error());
}

}  // namespace display
