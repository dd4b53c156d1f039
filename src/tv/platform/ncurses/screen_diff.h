#pragma once

#include <vector>

#include "tv/core/screen_buffer.h"

namespace tv {

// A stretch of cells on one row that must be written to the terminal.
struct CellRun {
    int x = 0;
    int y = 0;
    int length = 0;

    friend bool operator==(const CellRun&, const CellRun&) = default;
};

// The runs of cells in which next differs from the screen shown before. A previous screen of another size
// (or none yet) means every row is written whole.
std::vector<CellRun> changedRuns(const ScreenBuffer& previous, const ScreenBuffer& next);

}  // namespace tv
