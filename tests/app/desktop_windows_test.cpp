/*
 * Opens the desktop through app::openDesktopWindows and checks the four windows first as objects,
 * by bounds, flags and insertion order, then as text on the screen after run(). The expected
 * bounds come from app::desktopLayout for 80 columns by 25 rows. The last test leaves with Alt-X,
 * which takes the consent of the roster window.
 */
#include "app/desktop_windows.h"

#include <gtest/gtest.h>

#include <string>

#include "shell_fixture.h"

namespace shell_test {
namespace {

class DesktopWindowsTest : public ShellFixture {
  protected:
    DesktopWindowsTest() { dir.write("apteka.ini", kSettings); }
};

TEST_F(DesktopWindowsTest, TheFourWindowsTileTheDesktopAndTheCalendarIsSelected) {
    start(app::openDesktopWindows);
    const app::DesktopWindows& w = program->windows();
    ASSERT_NE(w.roster, nullptr);
    ASSERT_NE(w.pharmacies, nullptr);
    ASSERT_NE(w.editor, nullptr);
    ASSERT_NE(w.calendar, nullptr);
    const app::DesktopLayout layout = app::desktopLayout({80, 25});
    EXPECT_EQ(w.roster->getBounds(), layout.roster);
    EXPECT_EQ(w.pharmacies->getBounds(), layout.pharmacies);
    EXPECT_EQ(w.editor->getBounds(), layout.editor);
    EXPECT_EQ(w.calendar->getBounds(), layout.calendar);
    for (tv::Window* fixed : {w.roster, w.pharmacies, w.editor, w.calendar}) {
        SCOPED_TRACE(fixed->title);
        // Zero means none of wfMove, wfGrow, wfClose and wfZoom is set, which is why the frames
        // drawn below carry no marks.
        EXPECT_EQ(fixed->flags, 0);
        EXPECT_EQ(fixed->number, tv::wnNoNumber);
        EXPECT_FALSE(fixed->state & tv::sfShadow);
    }
    EXPECT_EQ(program->deskTop->current, w.calendar);
    // Inserted in order: roster, pharmacies, editor, calendar on top.
    const auto& views = program->deskTop->subviews();
    // Five subviews for four windows: index 0 holds a view that is none of them, so the windows
    // start at 1.
    ASSERT_EQ(views.size(), 5u);
    EXPECT_EQ(views[1], w.roster);
    EXPECT_EQ(views[2], w.pharmacies);
    EXPECT_EQ(views[3], w.editor);
    EXPECT_EQ(views[4], w.calendar);

    run();
    // What a person sees: the titles in the frames, no close or zoom marks.
    EXPECT_NE(row(1).find("KALENDARZ"), std::string::npos) << row(1);
    EXPECT_NE(row(1).find("LISTA DYZURÓW"), std::string::npos) << row(1);
    EXPECT_NE(row(1).find("APTEKI"), std::string::npos) << row(1);
    EXPECT_NE(row(11).find("DYŻUR"), std::string::npos) << row(11);
    for (int y : {1, 11}) {
        EXPECT_EQ(row(y).find("[■]"), std::string::npos) << row(y);
        EXPECT_EQ(row(y).find("[↑]"), std::string::npos) << row(y);
    }
}

TEST_F(DesktopWindowsTest, ExitEndsTheProgramThroughTheRosterWindow) {
    start(app::openDesktopWindows);
    term.pushKey(tv::kbAltX);
    // A roster window that ignores the exit broadcast leaves run() with cmCancel, so cmQuit shows
    // that this one agreed.
    EXPECT_EQ(run(), tv::cmQuit);
    EXPECT_TRUE(DutyApp.QuitConfirmed);
}

}  // namespace
}  // namespace shell_test
