#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "shared/commands.h"
#include "shell_fixture.h"
#include "tv/core/commands.h"

namespace shell_test {
namespace {

class DispatchTest : public ShellFixture {
  protected:
    DispatchTest() { dir.write("apteka.ini", kSettings); }

    void startClean() {
        start();
        log.clear();
    }
};

std::string entry(const char* window, const char* kind, std::uint16_t command) {
    return std::string(window) + " " + kind + " " + std::to_string(command);
}

TEST_F(DispatchTest, DataCommandsReachTheSelectedWindowAndThenEveryWindowAsABroadcast) {
    const std::uint16_t group[] = {cmAddPharmacy, cmDeletePharmacy, cmModifyPharmacy, cmPharmacyDetails,
                                   cmOpenRoster,  cmSaveRoster,     cmClearEditor,    cmDeleteDuty,
                                   cmInsertDuty,  cmNewRoster,      cmClearLine,      cmSendText};
    startClean();
    for (std::uint16_t c : group) {
        SCOPED_TRACE(c);
        log.clear();
        command(c);
        run();
        // First as a command to the selected window, then as the broadcast to each window in turn.
        EXPECT_EQ(log, (Log{entry("b", "cmd", c), entry("a", "bc", c), entry("b", "bc", c)}));
    }
}

TEST_F(DispatchTest, OtherCommandsAreNotBroadcast) {
    // The announcements the windows send themselves, cmSendDuty (only the selected editor answers it)
    // and numbers the program does not know.
    const std::uint16_t others[] = {cmDutyFocused, cmPharmacyChosen,
                                    cmDatePicked,  cmStoreDuty,
                                    cmSendDuty,    cmLoadDefaultRoster,
                                    1001,          1015,
                                    1020,          1028,
                                    1034,          2000};
    startClean();
    for (std::uint16_t c : others) {
        SCOPED_TRACE(c);
        log.clear();
        command(c);
        EXPECT_EQ(run(), tv::cmCancel);
        EXPECT_EQ(log, (Log{entry("b", "cmd", c)}));
        EXPECT_EQ(program->deskTop->current, windowB);
    }
}

TEST_F(DispatchTest, WindowCommandsMoveTheSelectionOnTheDesktop) {
    tv::Window* windowC = nullptr;
    start([&](tv::Application& a) {
        openLoggingWindows(a);
        windowC = a.insertWindow(std::make_unique<LoggingWindow>(log, "c", tv::Rect(60, 0, 80, 10)));
        return app::DesktopWindows{};
    });
    ASSERT_EQ(program->deskTop->current, windowC);
    log.clear();
    // The next window is the one at the bottom; the previous one is the one below the selected.
    command(cmNextWindow);
    run();
    EXPECT_EQ(program->deskTop->current, windowA);
    EXPECT_EQ(log, (Log{entry("c", "cmd", cmNextWindow), entry("c", "cmd", tv::cmNext)}));

    log.clear();
    command(cmPrevWindow);
    run();
    EXPECT_EQ(program->deskTop->current, windowC);
    EXPECT_EQ(log, (Log{entry("a", "cmd", cmPrevWindow), entry("a", "cmd", tv::cmPrev)}));
}

TEST_F(DispatchTest, ExitIsBroadcastAndWithoutARosterWindowEndsTheProgram) {
    startClean();
    command(cmExit);
    EXPECT_EQ(run(), tv::cmQuit);
    // After the loop the windows are told to write what they keep until the end.
    EXPECT_EQ(log, (Log{entry("b", "cmd", cmExit), entry("a", "bc", cmExit), entry("b", "bc", cmExit),
                        entry("b", "cmd", tv::cmQuit), entry("a", "bc", cmSaveAtEnd),
                        entry("b", "bc", cmSaveAtEnd)}));
}

TEST_F(DispatchTest, ExitLeavesTheDecisionToTheRosterWindow) {
    // A roster window that never allows the end: the program goes on until the input runs out.
    start([&](tv::Application& a) {
        openLoggingWindows(a);
        app::DesktopWindows windows;
        windows.roster = windowA;
        return windows;
    });
    log.clear();
    term.pushKey(tv::kbAltX);
    EXPECT_EQ(run(), tv::cmCancel);
    EXPECT_EQ(log, (Log{entry("b", "cmd", cmExit), entry("a", "bc", cmExit), entry("b", "bc", cmExit)}));
}

TEST_F(DispatchTest, TheApplicationAnswersHelpAboutAndTheOwnDutyItself) {
    struct Case {
        std::uint16_t command;
        const char* shows;
        bool failReads;
    } cases[] = {
        {cmHelpProgram, "═ Pomoc ═", false},
        {cmAbout, "═ Informacja ═", false},
        {cmSetOwnDuty, "Ustalenie własnego dyżuru", false},
        // An own-duty text that cannot be read is reported before anything is sent.
        {cmSendOwnDuty, "Nie można odczytać pliku", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        program.reset();
        clean();
        dir.write("apteka.ini", kSettings);
        dir.write("wlasne.apt", "DYŻUR\r\n");
        dir.write("dyz0A.hlp", "Strona A\r\n");
        startClean();
        command(c.command);
        if (c.failReads) sys::fileFaults().readErrno = EIO;
        run();
        sys::fileFaults() = {};
        EXPECT_NE(term.find(c.shows), (tv::Point{-1, -1}));
        // Handled here: the windows do not hear it as a broadcast.
        EXPECT_EQ(log, (Log{entry("b", "cmd", c.command)}));
    }
}

class TerminatingApp : public app::DutyApplication {
  public:
    using app::DutyApplication::DutyApplication;
    int kept = 0;

  protected:
    void beforeTerminate() override { ++kept; }
};

TEST_F(DispatchTest, TerminateEndsTheProgramWithoutQuestionsEvenInADialog) {
    const std::uint16_t opened[] = {0, cmAbout};
    for (std::uint16_t c : opened) {
        SCOPED_TRACE(c);
        clean();
        program.reset();
        dir.write("apteka.ini", kSettings);
        // Even a roster window that would keep the program running has no say.
        auto owned = std::make_unique<TerminatingApp>(term, [&](tv::Application& a) {
            openLoggingWindows(a);
            app::DesktopWindows windows;
            windows.roster = windowA;
            return windows;
        });
        TerminatingApp* terminating = owned.get();
        program = std::move(owned);
        if (c) command(c);
        term.pushTerminate();
        term.pushKey(tv::kbAltX);  // never read
        EXPECT_EQ(run(), tv::cmQuit);
        EXPECT_EQ(terminating->kept, 1);
        EXPECT_EQ(term.pending(), 1u);
    }
}

}  // namespace
}  // namespace shell_test
