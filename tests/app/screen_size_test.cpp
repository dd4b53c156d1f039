// The program on terminals of other sizes than 80x25: the 80x24 layout, resizes, and a terminal too small.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop_windows.h"
#include "app/duty_application.h"
#include "display/duty_editor_window.h"
#include "roster/duty_record.h"
#include "shared/commands.h"
#include "shared/program_state.h"
#include "shell_fixture.h"
#include "support/program_state_reset.h"
#include "support/run_until_idle.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"
#include "sys/file_faults.h"
#include "sys/port/com_devices.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/platform/headless/headless_backend.h"
#include "tv/views/desktop.h"
#include "tv/views/group.h"
#include "tv/views/input_line.h"
#include "tv/views/menu_bar.h"
#include "tv/views/status_line.h"

namespace shell_test {
namespace {

constexpr const char* kSettings = "Port COM=1\r\nTryb=2\r\nCOM1=./no-port-1\r\nCOM2=./no-port-2\r\n";

// Every view's bounds on the desktop, depth first, one line each, so a failure shows which view moved.
void describe(const tv::View* view, int depth, std::ostringstream& out) {
    const tv::Rect r = view->getBounds();
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << r.a.x << "," << r.a.y << " " << r.b.x
        << "," << r.b.y << "\n";
    if (const auto* group = dynamic_cast<const tv::Group*>(view))
        for (const tv::View* child : group->subviews()) describe(child, depth + 1, out);
}

// The program with its own four windows on a headless terminal of a chosen size, in a temporary
// directory with a settings file, a pharmacy list and a roster.
class ScreenSizeTest : public testing::Test {
  protected:
    ScreenSizeTest() : guard(clock) {
        clean();
        dir.write("apteka.ini", kSettings);
        dir.write("lista.apt", text::utf8ToCp852("APTEKA NR 1\r\nAPTEKA POD ORŁEM\r\n"));
        dir.write("dyzury.dyz", record(1, 3, 2024, "APTEKA NR 1", "APTEKA POD ORŁEM"));
    }
    ~ScreenSizeTest() override {
        stop();
        clean();
    }
    static void clean() {
        testing_support::resetProgramState();
        sys::resetSerialDevices();
        sys::fileFaults() = {};
    }

    void startAt(tv::Point size) {
        stop();
        clean();
        term = std::make_unique<tv::HeadlessBackend>(size);
        program = std::make_unique<app::DutyApplication>(*term);
    }
    void stop() {
        program.reset();
        term.reset();
    }
    std::uint16_t run() { return tv::runUntilIdle(*program); }

    std::string layout() const {
        std::ostringstream out;
        describe(program->deskTop, 0, out);
        describe(program->menuBar, 0, out);
        describe(program->statusLine, 0, out);
        return out.str();
    }
    // A screen row as a person sees it: its text, then each cell's colour.
    std::string rowLook(int y) const {
        std::string look = term->rowText(y) + "|";
        for (int x = 0; x < term->size().x; ++x) look += std::to_string(term->attr(x, y)) + " ";
        return look;
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int y = 0; y < term->size().y; ++y) out.push_back(rowLook(y));
        return out;
    }
    std::string screenText() const {
        const tv::Point s = term->size();
        return term->text(tv::Rect(0, 0, s.x, s.y));
    }

    testing_support::TempDir dir;
    testing_support::TestClock clock{{2024, 3, 15}};
    testing_support::ClockGuard guard;
    std::unique_ptr<tv::HeadlessBackend> term;
    std::unique_ptr<app::DutyApplication> program;
};

TEST_F(ScreenSizeTest, ResizesAndBackGiveTheLayoutOfAFreshStart) {
    const tv::Point trip[] = {{111, 78}, {196, 1}, {179, 58}, {69, 30}, {152, 14}};
    for (const tv::Point end : {tv::Point{80, 25}, tv::Point{80, 24}, tv::Point{120, 40}}) {
        SCOPED_TRACE(std::to_string(end.x) + "x" + std::to_string(end.y));
        startAt(end);
        run();
        const std::string fresh = layout();
        const std::string freshScreen = screenText();

        startAt({80, 25});
        for (const tv::Point size : trip) term->pushResize(size);
        term->pushResize(end);
        run();
        EXPECT_EQ(layout(), fresh);
        EXPECT_EQ(screenText(), freshScreen);
    }
}

TEST_F(ScreenSizeTest, At24RowsTheEditorDropsItsBlankFirstRowAndAllElseStays) {
    startAt({80, 25});
    run();
    const std::vector<std::string> full = rows();
    startAt({80, 24});
    run();
    const std::vector<std::string> short24 = rows();
    ASSERT_EQ(full.size(), 25u);
    ASSERT_EQ(short24.size(), 24u);

    // Menu bar, the three top windows and the editor's top edge: row for row the same.
    for (int y = 0; y <= 11; ++y) EXPECT_EQ(short24[y], full[y]) << "row " << y;
    // The editor's first inner row is blank on 80x25, and it is the one dropped.
    EXPECT_EQ(term->textAt(0, 12, 20), "│    Początek dyżuru");
    EXPECT_EQ(full[12].substr(0, full[12].find('|')), "│" + std::string(78, ' ') + "│");
    // Every row below it, the controls and the bottom edge, a row higher; the status line last.
    for (int y = 12; y < 24; ++y) EXPECT_EQ(short24[y], full[y + 1]) << "row " << y;
    EXPECT_EQ(program->windows().editor->getBounds(), tv::Rect(0, 10, 80, 22));
}

TEST_F(ScreenSizeTest, TheControlsOfTheEditorWorkAt24Rows) {
    startAt({80, 24});
    run();
    const auto* editor = static_cast<display::DutyEditorWindow*>(program->windows().editor);
    ASSERT_EQ(editor->editLine(0)->text(), "APTEKA NR 1");
    // "CZYŚĆ CAŁY" stands at window row 8, one row higher: screen row 1 + 10 + 8 - 1.
    const tv::Point button = term->find("CZYŚĆ CAŁY");
    EXPECT_EQ(button.y, 18);
    // The first click selects the window, the second presses the button.
    term->click(button.x + 2, button.y);
    term->click(button.x + 2, button.y);
    run();
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(editor->editLine(i)->text(), "") << i;
}

// A duty stored as the duty editor stores it, and not saved.
void storeUnsavedDuty(app::DutyApplication& program) {
    CurrentDuty = {};
    CurrentDuty.setDate({10, 3, 2024});
    CurrentDuty.Line1.setText(text::utf8ToCp852("APTEKA POD ORŁEM"));
    tv::message(program.deskTop, tv::evBroadcast, cmStoreDuty, nullptr);
}

TEST_F(ScreenSizeTest, ATooSmallTerminalSaysHowToLeaveAndLeavingKeepsUnsavedDuties) {
    for (const std::uint16_t key : {tv::kbAltX, tv::kbCtrlC}) {
        SCOPED_TRACE(key);
        std::filesystem::remove("odzysk.dyz");
        startAt({80, 25});
        storeUnsavedDuty(*program);
        term->pushResize({70, 20});
        run();
        const std::string notice = screenText();
        EXPECT_NE(notice.find("potrzeba co najmniej 80×24"), std::string::npos) << notice;
        EXPECT_NE(notice.find("albo Alt-X, aby zakończyć."), std::string::npos) << notice;
        EXPECT_NE(notice.find("Niezapisane dyżury trafią wtedy do"), std::string::npos) << notice;
        EXPECT_FALSE(dir.exists("odzysk.dyz"));

        term->pushKey(key);
        EXPECT_EQ(run(), tv::cmQuit);
        ASSERT_TRUE(dir.exists("odzysk.dyz"));
        EXPECT_EQ(dir.read("odzysk.dyz").size(), 2 * roster::kRecordSize);
        // Nothing else was asked or written.
        EXPECT_EQ(term->find("Czy zapisać"), (tv::Point{-1, -1}));
        stop();
        EXPECT_EQ(dir.read("dyzury.dyz"), record(1, 3, 2024, "APTEKA NR 1", "APTEKA POD ORŁEM"));
    }
}

TEST_F(ScreenSizeTest, EnlargingATooSmallTerminalBringsEverythingBack) {
    startAt({80, 25});
    run();
    const std::string before = screenText();
    storeUnsavedDuty(*program);
    run();
    const std::string withDuty = screenText();
    ASSERT_NE(withDuty, before);
    for (const tv::Point small : {tv::Point{70, 20}, tv::Point{79, 24}, tv::Point{80, 23}}) {
        SCOPED_TRACE(std::to_string(small.x) + "x" + std::to_string(small.y));
        term->pushResize(small);
        term->pushKeys({tv::kbF10, tv::kbEsc, tv::kbDel});  // unseen keys do nothing
        term->pushResize({80, 25});
        run();
        EXPECT_EQ(screenText(), withDuty);
    }
    EXPECT_FALSE(dir.exists("odzysk.dyz"));
}

TEST_F(ScreenSizeTest, ResizingWithADialogOpenRedrawsItAndLosesNothing) {
    startAt({80, 25});
    // The pharmacy dialog, a name typed, then the terminal resized while the dialog waits.
    term->pushKey(tv::kbAltN);
    term->pushText("APTEKA NOWA");
    std::vector<tv::Point> sizes = {{79, 24}, {80, 24}, {120, 40}, {80, 24}, {80, 25}};
    std::vector<std::string> seen;
    std::size_t next = 0;
    term->setIdleHook([&] {
        seen.push_back(screenText());
        if (next < sizes.size())
            term->pushResize(sizes[next++]);
        else if (next++ == sizes.size())
            term->pushKey(tv::kbEnter);
    });
    run();
    ASSERT_EQ(seen.size(), sizes.size() + 2);
    for (std::size_t i = 0; i <= sizes.size(); ++i) {
        const std::string at =
            i == 0 ? "80x25 at first" : std::to_string(sizes[i - 1].x) + "x" + std::to_string(sizes[i - 1].y);
        SCOPED_TRACE(at);
        if (i == 1) {
            EXPECT_NE(seen[i].find("za małe"), std::string::npos) << seen[i];
            continue;
        }
        EXPECT_NE(seen[i].find("APTEKA NOWA"), std::string::npos) << seen[i];
        EXPECT_NE(seen[i].find("Dodaj"), std::string::npos) << seen[i];
    }
    // The dialog took the name when it was confirmed at the end.
    EXPECT_EQ(seen.back().find("Dodaj"), std::string::npos) << seen.back();
    stop();
    EXPECT_NE(dir.read("lista.apt").find("APTEKA NOWA"), std::string::npos) << dir.read("lista.apt");
}

TEST_F(ScreenSizeTest, EachSizeOnTheWayGetsTheStartUpFormulas) {
    startAt({80, 25});
    for (const tv::Point size : {tv::Point{111, 78}, tv::Point{179, 58}, tv::Point{100, 30}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        term->pushResize(size);
        run();
        const app::DesktopLayout expected = app::desktopLayout(size);
        const app::DesktopWindows& w = program->windows();
        EXPECT_EQ(w.roster->getBounds(), expected.roster);
        EXPECT_EQ(w.pharmacies->getBounds(), expected.pharmacies);
        EXPECT_EQ(w.editor->getBounds(), expected.editor);
        EXPECT_EQ(w.calendar->getBounds(), expected.calendar);
    }
}

}  // namespace
}  // namespace shell_test
