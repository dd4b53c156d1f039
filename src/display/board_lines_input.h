#pragma once

#include <array>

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

}  // namespace display
