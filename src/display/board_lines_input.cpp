/*
 * Builds and runs a modal dialog for typing the board's lines. askBoardLines inserts the fixed
 * texts and buttons, has insertBoardLineInputs add the numbered fields, fills them, and after
 * confirmation has upperCasedLines copy the texts out. The fields are held as bare pointers into
 * the dialog, so they are usable only while it exists.
 */
#include "display/board_lines_input.h"

#include <memory>

#include "pharmacies/upper_case_name.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/views/application.h"
#include "tv/views/button.h"
#include "tv/views/static_text.h"

namespace display {

namespace {

constexpr int kTextMaxLength = 40;
constexpr int kFirstRow = 5;
constexpr int kInputOffset = 2;
constexpr int kInputWidth = 42;

}  // namespace

BoardLineInputs insertBoardLineInputs(tv::Dialog& dialog, int numberX) {
    BoardLineInputs inputs{};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const int y = kFirstRow + static_cast<int>(i);
        // One character is enough for the number while there are at most nine lines: index 0 gives
        // '1', index 3 gives '4'.
        const char number[] = {static_cast<char>('1' + i), '\0'};
        dialog.insert(std::make_unique<tv::StaticText>(tv::Rect(numberX, y, numberX + 1, y + 1), number));
        const int x = numberX + kInputOffset;
        inputs[i] = dialog.insert(
            std::make_unique<tv::InputLine>(tv::Rect(x, y, x + kInputWidth, y + 1), kTextMaxLength));
    }
    return inputs;
}

SendLinesText upperCasedLines(const BoardLineInputs& inputs) {
    SendLinesText lines;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        lines[i] = inputs[i]->text();
        // Works on the copy in place, so the fields keep what was typed.
        pharmacies::UpperCaseName(lines[i]);
    }
    return lines;
}

std::optional<SendLinesText> askBoardLines(const BoardLinesForm& form, const SendLinesText& initial) {
    using namespace text::literals;
    tv::Application* app = tv::application();
    if (!app) return std::nullopt;
    tv::Dialog dialog(form.bounds, form.title);
    dialog.insert(std::make_unique<tv::StaticText>(form.prompt, form.promptText));
    dialog.insert(std::make_unique<tv::StaticText>(form.tabHint, "TAB - następna linia"_cp));
    dialog.insert(std::make_unique<tv::Button>(form.cancelButton, "Anuluj"_cp, tv::cmCancel, tv::bfNormal));
    dialog.insert(
        std::make_unique<tv::Button>(form.confirmButton, form.confirmTitle, tv::cmOK, tv::bfDefault));
    const BoardLineInputs inputs = insertBoardLineInputs(dialog, form.numberX);
    // A longer line shows its first 40.
    for (std::size_t i = 0; i < inputs.size(); ++i) inputs[i]->setText(initial[i]);
    inputs.front()->select();
    if (app->executeDialog(dialog) != tv::cmOK) return std::nullopt;
    // The texts must be copied out here, since the dialog is local and takes its fields with it on
    // return.
    return upperCasedLines(inputs);
}

}  // namespace display
