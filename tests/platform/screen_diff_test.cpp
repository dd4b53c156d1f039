/*
 * Checks which cells changedRuns() picks for writing when one screen follows another. The fixture
 * draws the same 80 by 25 picture into both buffers, and each test alters the second one or swaps
 * a buffer for one of another size. A run is given as column, row and length, and the expected
 * lists go by row, then by column.
 */
#include "tv/platform/ncurses/screen_diff.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Runs = std::vector<tv::CellRun>;

class ScreenDiff : public ::testing::Test {
  protected:
    void SetUp() override {
        // A list of lines in a window, the focused one highlighted.
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 80; ++x) before.at(x, y) = {U'░', 0x17};
        // Columns 10 to 29 of rows 4 to 7 form the list; row 5 gets the highlight attribute.
        for (int x = 10; x < 30; ++x) {
            for (int y = 4; y < 8; ++y) before.at(x, y) = {U'A', 0x1F};
            before.at(x, 5).attr = 0x2F;
        }
        after = before;
    }
    tv::ScreenBuffer before{80, 25};
    tv::ScreenBuffer after;
};

TEST_F(ScreenDiff, NothingChangedWritesNothing) {
    EXPECT_TRUE(tv::changedRuns(before, after).empty());
}

TEST_F(ScreenDiff, FirstScreenIsWrittenWhole) {
    // A default-built buffer stands for a screen on which nothing was drawn yet; its size differs,
    // so each row comes back as one full run.
    Runs runs = tv::changedRuns(tv::ScreenBuffer(), after);
    ASSERT_EQ(runs.size(), 25u);
    for (int y = 0; y < 25; ++y) EXPECT_EQ(runs[static_cast<std::size_t>(y)], (tv::CellRun{0, y, 80}));
}

TEST_F(ScreenDiff, ScreenOfAnotherSizeIsWrittenWhole) {
    tv::ScreenBuffer bigger(100, 30);
    Runs runs = tv::changedRuns(before, bigger);
    ASSERT_EQ(runs.size(), 30u);
    EXPECT_EQ(runs.back(), (tv::CellRun{0, 29, 100}));
}

TEST_F(ScreenDiff, MovingTheHighlightWritesOnlyItsCells) {
    // Row 5 loses the highlight and row 6 gains it. The characters stay equal, so the attribute
    // alone must count as a change.
    for (int x = 10; x < 30; ++x) {
        after.at(x, 5).attr = 0x1F;
        after.at(x, 6).attr = 0x2F;
    }
    EXPECT_EQ(tv::changedRuns(before, after), (Runs{{10, 5, 20}, {10, 6, 20}}));
}

TEST_F(ScreenDiff, ChangesAreSplitIntoRunsPerRow) {
    after.at(0, 0).ch = U'X';    // character only
    after.at(3, 0).attr = 0x70;  // attribute only
    after.at(4, 0).attr = 0x70;
    after.at(79, 0).ch = U'Y';   // row end
    after.at(0, 1).ch = U'Z';    // next row start: its own run, never wrapped
    after.at(79, 24).ch = U'╝';  // last cell of the screen
    EXPECT_EQ(tv::changedRuns(before, after),
              (Runs{{0, 0, 1}, {3, 0, 2}, {79, 0, 1}, {0, 1, 1}, {79, 24, 1}}));
}

}  // namespace
