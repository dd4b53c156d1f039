#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "display/send_lines.h"
#include "tv/views/dialog.h"
#include "tv/views/input_line.h"

namespace display {

using BoardLineInputs = std::array<tv::InputLine*, kSendLineCount>;

// The numbered input lines of a dialog in which the board's four lines are typed, one under another from
// row 5, each 40 characters long with its number two columns before it at numberX.
BoardLineInputs insertBoardLineInputs(tv::Dialog& dialog, int numberX);

// The typed lines in capitals, as the board shows them.
SendLinesText upperCasedLines(const BoardLineInputs& inputs);

// A dialog in which the board's four lines are typed: a prompt and the line "TAB - następna linia" above
// the numbered lines, a Cancel button and the default button that confirms.
struct BoardLinesForm {
    tv::Rect bounds;
    std::string_view title;
    tv::Rect prompt;
    std::string_view promptText;
    tv::Rect tabHint;
    tv::Rect cancelButton;
    tv::Rect confirmButton;
    std::string_view confirmTitle;
    int numberX = 0;
};

// Runs the dialog on the application with the lines given in it; the typed lines in capitals when it is
// confirmed, nothing when cancelled or when there is no application.
std::optional<SendLinesText> askBoardLines(const BoardLinesForm& form, const SendLinesText& initial = {});

}  // namespace display
