#include "tv/views/application.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "support/run_until_idle.h"
#include "tv/views/frame.h"
#include "tv/views/menu_bar.h"
#include "tv/views/status_line.h"

namespace fw_test {
namespace {

using namespace tv;
using namespace text::literals;

class ApplicationTest : public AppFixture {};

TEST_F(ApplicationTest, LaysOutMenuBarDesktopAndStatusLine) {
    EXPECT_EQ(app.menuBar->getBounds(), Rect(0, 0, 80, 1));
    EXPECT_EQ(app.deskTop->getBounds(), Rect(0, 1, 80, 24));
    EXPECT_EQ(app.statusLine->getBounds(), Rect(0, 24, 80, 25));
    EXPECT_EQ(application(), &app);
    EXPECT_EQ(desktop(), app.deskTop);
}

TEST_F(ApplicationTest, GuardedInsertionTakesOnlyValidWindows) {
    struct Picky : Window {
        Picky(bool ok, bool& destroyed)
            : Window(Rect(0, 0, 20, 8), "P", wnNoNumber), ok_(ok), destroyed_(destroyed) {}
        ~Picky() override { destroyed_ = true; }
        bool valid(std::uint16_t command) override {
            return command == cmValid ? ok_ : Window::valid(command);
        }
        bool ok_;
        bool& destroyed_;
    };
    bool refusedGone = false, acceptedGone = false;
    EXPECT_EQ(app.insertWindow(std::make_unique<Picky>(false, refusedGone)), nullptr);
    EXPECT_TRUE(refusedGone);
    Window* w = app.insertWindow(std::make_unique<Picky>(true, acceptedGone));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(acceptedGone);
    EXPECT_EQ(app.deskTop->current, w);
    EXPECT_EQ(app.insertWindow(nullptr), nullptr);
    // The accepted window refers to a flag of this test: it must go before the flag does.
    app.deskTop->remove(w);
    EXPECT_TRUE(acceptedGone);
}

// An application that, like the program's, re-broadcasts a command to the desktop after the
// framework's own handling.
struct Rebroadcaster : Application {
    explicit Rebroadcaster(Backend& b) : Application(b) { init(); }
    void handleEvent(Event& e) override {
        Application::handleEvent(e);
        if (e.what == evCommand && e.message.command == 1021) {
            message(deskTop, evBroadcast, 1021, nullptr);
            clearEvent(e);
        }
    }
};

TEST(ApplicationDelivery, ACommandReachesTheSelectedWindowThenItsRebroadcastReachesAll) {
    HeadlessBackend term;
    Rebroadcaster app(term);
    Log log;
    app.insertWindow(std::make_unique<LoggingWindow>(log, "other", Rect(0, 0, 20, 8)));
    app.insertWindow(std::make_unique<LoggingWindow>(log, "selected", Rect(20, 0, 40, 8)));
    log.clear();
    app.putEvent(Event::command(evCommand, 1021));
    runUntilIdle(app);
    EXPECT_EQ(log, (Log{"selected cmd 1021", "other bc 1021", "selected bc 1021"}));
}

TEST_F(ApplicationTest, StatusLineKeysAndClicksBecomeCommands) {
    Log log;
    app.insertWindow(std::make_unique<LoggingWindow>(log, "w", Rect(0, 0, 20, 8)));
    app.statusLine->defs = {StatusDef{0,
                                      0xFFFF,
                                      {StatusItem{std::string("~Alt-T~ Wysłanie tekstu"_cp), kbAltT, 1029},
                                       StatusItem{std::string("~F10~ Menu"_cp), kbF10, cmMenu}}}};
    app.statusLine->update();
    log.clear();
    term.pushKey(kbAltT);
    term.click(5, 24);
    run();
    EXPECT_EQ(log, (Log{"w cmd 1029", "w cmd 1029"}));
    app.flushScreen();
    EXPECT_EQ(term.textAt(0, 24, 35), " Alt-T Wysłanie tekstu  F10 Menu   ");
    // Key names in the hot colour (red on gray), the rest black on gray.
    EXPECT_EQ(term.attr(1, 24), 0x74);
    EXPECT_EQ(term.attr(7, 24), 0x70);
}

TEST_F(ApplicationTest, TheStatusLineSeesKeysEvenInsideModalDialogs) {
    Log log;
    app.statusLine->defs = {StatusDef{0, 0xFFFF, {StatusItem{{}, kbF9, 900}}}};
    app.statusLine->update();
    struct Recorder : Dialog {
        explicit Recorder(Log& l) : Dialog(Rect(10, 3, 50, 12), "D"), log_(l) {}
        void handleEvent(Event& e) override {
            if (e.what == evCommand) log_.push_back(describe("dialog", e));
            Dialog::handleEvent(e);
        }
        Log& log_;
    } dialog(log);
    term.pushKeys({kbF9, kbEsc});
    EXPECT_EQ(app.executeDialog(dialog), cmCancel);
    EXPECT_EQ(log, (Log{"dialog cmd 900", "dialog cmd 11"}));
}

TEST_F(ApplicationTest, TheDefaultStatusLineQuitsWithAltX) {
    term.pushKey(kbAltX);
    EXPECT_EQ(run(), cmQuit);
}

TEST_F(ApplicationTest, WaitsForInputWithoutATimeout) {
    struct Recording : HeadlessBackend {
        WaitResult waitEvent(Event& e, int timeoutMs) override {
            timeouts.push_back(timeoutMs);
            return HeadlessBackend::waitEvent(e, timeoutMs);
        }
        std::vector<int> timeouts;
    } rec;
    {
        Application a(rec);
        EXPECT_EQ(application(), &a);
        rec.pushKeys({kbF2, kbF3});
        runUntilIdle(a);
    }
    EXPECT_EQ(rec.timeouts, (std::vector<int>{-1, -1, -1}));
    // The fixture's application is the current one again.
    EXPECT_EQ(application(), &app);
}

TEST_F(ApplicationTest, ATimeOutLeavesTheLoopRunningAndOnlyTheEndOfTheScriptEndsIt) {
    struct TimingOut : HeadlessBackend {
        WaitResult waitEvent(Event& e, int timeoutMs) override {
            if (timeOuts > 0) {
                --timeOuts;
                return WaitResult::Timeout;
            }
            return HeadlessBackend::waitEvent(e, timeoutMs);
        }
        int timeOuts = 2;
    } timing;
    {
        Application a(timing);
        timing.pushKey(kbAltX);
        EXPECT_EQ(runUntilIdle(a), cmQuit);
        EXPECT_EQ(timing.timeOuts, 0);
        EXPECT_EQ(runUntilIdle(a), cmCancel);
    }
    EXPECT_EQ(application(), &app);
}

TEST_F(ApplicationTest, ShowsTheScreenBeforeWaitingAndOnDemand) {
    run();
    const int shown = term.showCount();
    EXPECT_GE(shown, 1);
    EXPECT_EQ(term.charAt(0, 1), U'░');
    run();  // nothing changed: nothing is shown again
    EXPECT_EQ(term.showCount(), shown);
    app.insertWindow(std::make_unique<Window>(Rect(0, 0, 20, 8), "Nowe", wnNoNumber));
    app.flushScreen();
    EXPECT_EQ(term.showCount(), shown + 1);
    EXPECT_NE(term.find(" Nowe "), (Point{-1, -1}));
}

TEST(ApplicationScreen, ATooSmallTerminalShowsANoticeUntilItIsLargeEnough) {
    HeadlessBackend term({60, 20});
    Application app(term);
    app.init();
    Log log;
    auto* w = app.insertWindow(std::make_unique<LoggingWindow>(log, "w", Rect(0, 0, 30, 10)));
    auto control = std::make_unique<Probe>(log, "control", Rect(1, 1, 5, 2));
    control->options |= ofSelectable;
    w->insert(std::move(control));
    log.clear();
    term.pushKey(kbF2);  // ignored: nobody can see what it would act on
    runUntilIdle(app);
    EXPECT_TRUE(app.screenTooSmall());
    EXPECT_EQ(term.rowText(9), "  Okno terminala jest za małe: potrzeba co najmniej 80×24   ");
    EXPECT_EQ(term.rowText(10), "       znaków. Powiększ je albo Alt-X, aby zakończyć.       ");
    EXPECT_EQ(term.find("░"), (Point{-1, -1}));
    EXPECT_FALSE(term.cursorVisible());
    EXPECT_TRUE(log.empty());
    // The layout keeps its minimum size meanwhile.
    EXPECT_EQ(app.deskTop->getBounds(), Rect(0, 1, 80, 23));

    term.pushResize({80, 25});
    term.pushKey(kbF2);
    runUntilIdle(app);
    EXPECT_FALSE(app.screenTooSmall());
    EXPECT_EQ(term.find("Okno terminala"), (Point{-1, -1}));
    EXPECT_EQ(term.charAt(79, 1), U'░');
    EXPECT_EQ(log, (Log{"control key 3C00"}));
}

TEST(ApplicationScreen, AltXAndCtrlCLeaveATooSmallTerminalAndNoOtherKeyDoes) {
    struct Case {
        const char* what;
        std::uint16_t key;
        bool leaves;
    } cases[] = {
        {"Alt-X", kbAltX, true}, {"Ctrl-C", kbCtrlC, true}, {"F10", kbF10, false},
        {"Esc", kbEsc, false},   {"x", 0x2D78, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessBackend term({70, 20});
        struct Leaving : Application {
            using Application::Application;
            void terminateRequested() override {
                ++asked;
                Application::terminateRequested();
            }
            int asked = 0;
        } app(term);
        app.init();
        term.pushKey(c.key);
        EXPECT_EQ(runUntilIdle(app), c.leaves ? cmQuit : cmCancel);
        EXPECT_EQ(app.asked, c.leaves ? 1 : 0);
    }
}

TEST(ApplicationScreen, ASmallerScreenMovesWhatWouldStickOutBackOntoTheDesktop) {
    HeadlessBackend term({120, 40});
    Application app(term);
    app.init();
    auto* low = app.deskTop->insert(std::make_unique<Dialog>(Rect(60, 25, 100, 35), "Niski"));
    auto* small = app.deskTop->insert(std::make_unique<Dialog>(Rect(10, 2, 40, 10), "Mały"));
    term.pushResize({80, 24});
    runUntilIdle(app);
    // Same size, moved up and left just enough; one that fits stays where it was.
    EXPECT_EQ(low->getBounds(), Rect(40, 12, 80, 22));
    EXPECT_EQ(small->getBounds(), Rect(10, 2, 40, 10));
    EXPECT_NE(term.find(" Niski "), (Point{-1, -1}));
}

TEST(ApplicationScreen, AResizeMovesTheStatusLineAndStretchesTheBars) {
    HeadlessBackend term;
    Application app(term);
    app.init();
    term.pushResize({100, 30});
    runUntilIdle(app);
    EXPECT_EQ(app.menuBar->getBounds(), Rect(0, 0, 100, 1));
    EXPECT_EQ(app.deskTop->getBounds(), Rect(0, 1, 100, 29));
    EXPECT_EQ(app.statusLine->getBounds(), Rect(0, 29, 100, 30));
    EXPECT_EQ(term.screen().width(), 100);
    EXPECT_EQ(term.charAt(99, 28), U'░');
    EXPECT_EQ(term.textAt(0, 29, 15), " Alt-X Wyjście ");
}

TEST_F(ApplicationTest, NextAndPreviousCycleThroughTheDesktopsWindows) {
    std::vector<Window*> w;
    for (int i = 0; i < 3; ++i)
        w.push_back(
            app.insertWindow(std::make_unique<Window>(Rect(i * 20, 0, i * 20 + 20, 8), "w", wnNoNumber)));
    ASSERT_EQ(app.deskTop->current, w[2]);
    std::vector<Window*> seen;
    for (int i = 0; i < 3; ++i) {
        message(app.deskTop, evCommand, cmNext, nullptr);
        seen.push_back(static_cast<Window*>(app.deskTop->current));
    }
    EXPECT_EQ(seen, (std::vector<Window*>{w[0], w[1], w[2]}));
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        message(app.deskTop, evCommand, cmPrev, nullptr);
        seen.push_back(static_cast<Window*>(app.deskTop->current));
    }
    EXPECT_EQ(seen, (std::vector<Window*>{w[1], w[0], w[2]}));
    for (Window* x : w) EXPECT_EQ(bool(x->state & sfActive), x == app.deskTop->current);
}

TEST_F(ApplicationTest, TheCloseMarkClosesAWindowThatAllowsIt) {
    bool destroyed = false;
    struct Closable : Window {
        explicit Closable(bool& d) : Window(Rect(10, 2, 40, 12), "C", wnNoNumber), gone(d) {}
        ~Closable() override { gone = true; }
        bool& gone;
    };
    Window* w = app.insertWindow(std::make_unique<Closable>(destroyed));
    term.click(10 + Frame::kCloseMarkX + 1, 1 + 2);
    run();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(app.deskTop->contains(w));

    // Without the flag the mark is not drawn and a click there does nothing.
    Window* fixed = app.insertWindow(std::make_unique<Window>(Rect(10, 2, 40, 12), "F", wnNoNumber));
    fixed->flags = 0;
    term.click(10 + Frame::kCloseMarkX + 1, 1 + 2);
    run();
    EXPECT_TRUE(app.deskTop->contains(fixed));
    EXPECT_EQ(term.textAt(10, 3, 6), "╔═════");
}

}  // namespace
}  // namespace fw_test
