/*
 * Compares two screens row by row and merges neighbouring cells that differ into runs.
 */
#include "tv/platform/ncurses/screen_diff.h"

namespace tv {

std::vector<CellRun> changedRuns(const ScreenBuffer& previous, const ScreenBuffer& next) {
    std::vector<CellRun> runs;
    // Equal sizes from here on let one x and y index both screens.
    if (previous.size() != next.size()) {
        for (int y = 0; y < next.height(); ++y)
            if (next.width() > 0) runs.push_back({0, y, next.width()});
        return runs;
    }
    for (int y = 0; y < next.height(); ++y) {
        int x = 0;
        while (x < next.width()) {
            if (previous.at(x, y) == next.at(x, y)) {
                ++x;
                continue;
            }
            // If only cells 3 to 5 differ, x stops at 6 and the length is 3.
            int start = x;
            while (x < next.width() && !(previous.at(x, y) == next.at(x, y))) ++x;
            runs.push_back({start, y, x - start});
        }
    }
    return runs;
}

}  // namespace tv
