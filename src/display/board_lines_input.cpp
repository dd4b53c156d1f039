#include "display/board_lines_input.h"

#include <memory>

#include "pharmacies/upper_case_name.h"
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
        pharmacies::UpperCaseName(lines[i]);
    }
    return lines;
}

}  // namespace display
