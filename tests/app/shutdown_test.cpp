#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "program_screen.h"
#include "shell_fixture.h"
#include "sys/result.h"

namespace shell_test {
namespace {

class ShutdownTest : public ShellFixture {};

TEST_F(ShutdownTest, WritesTheSettingsOnlyWhenTheSetupDialogRan) {
    struct Case {
        const char* what;
        // No value means that no file exists, which brings up the dialog; the cases with a file
        // need no keys.
        std::optional<std::string> before;
        std::initializer_list<std::uint16_t> keys;
        std::string after;
    } cases[] = {
        {"no file, dialog accepted", std::nullopt, {tv::kbEnter}, "Port COM=1\r\nTryb=2\r\n"},
        {"no file, COM2 and mode 4 chosen",
         std::nullopt,
         {tv::kbTab, tv::kbDown, tv::kbTab, tv::kbDown, tv::kbEnter},
         "Port COM=2\r\nTryb=4\r\n"},
        {"a file as written for COM2 and mode 4", "Port COM=2\r\nTryb=4\r\n", {}, "Port COM=2\r\nTryb=4\r\n"},
        // Read as it is and never rewritten, not even into the form the program writes.
        {"a file in another form", "Port=2\nTryb 3\r\n", {}, "Port=2\nTryb 3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        clean();
        std::filesystem::remove("apteka.ini");
        if (c.before) dir.write("apteka.ini", *c.before);
        term.pushKeys(c.keys);
        start();
        term.pushKey(tv::kbAltX);
        EXPECT_EQ(run(), tv::cmQuit);
        program.reset();
        EXPECT_EQ(dir.read("apteka.ini"), c.after);
        // Holds for both kinds of case: the write cleared the flag, or no dialog had set it.
        EXPECT_FALSE(DutyApp.SettingsChanged);
        EXPECT_TRUE(shared::shutdownErrors().empty());
    }
}

TEST_F(ShutdownTest, SettingsAreWrittenBeforeTheWindowsAreDestroyed) {
    // A window that looks for the settings file while it is destroyed, as the pharmacy list writes its
    // own file then.
    struct Watcher : tv::Window {
        // Keeps a reference to the test's local flag, so the window must be destroyed before that
        // flag goes out of scope.
        explicit Watcher(bool& seen) : tv::Window(tv::Rect(0, 0, 20, 5), "w", tv::wnNoNumber), seen_(seen) {}
        ~Watcher() override { seen_ = std::filesystem::exists("apteka.ini"); }
        bool& seen_;
    };
    bool seen = false;
    term.pushKey(tv::kbEnter);
    start([&](tv::Application& a) {
        a.insertWindow(std::make_unique<Watcher>(seen));
        return app::DesktopWindows{};
    });
    // There was no run(), so the write has to come from this destruction. Leaving it to the
    // fixture would let the window write to a flag that is already gone.
    program.reset();
    EXPECT_TRUE(seen);
}

TEST_F(ShutdownTest, AFailedWriteIsReportedOnceWithTheFileAndTheReason) {
    struct Case {
        const char* what;
        // A pointer to member lets the table name which file step fails: the write, the flush or
        // the rename.
        int sys::FileFaults::*fault;
        int code;
    } cases[] = {
        {"full disk", &sys::FileFaults::writeErrno, ENOSPC},
        {"flush fails", &sys::FileFaults::fsyncErrno, EIO},
        {"no access to the folder", &sys::FileFaults::renameErrno, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        clean();
        std::filesystem::remove("apteka.ini");
        term.pushKey(tv::kbEnter);
        start();
        term.pushKey(tv::kbAltX);
        // Set after start(), so the start-up works with undisturbed files and the fault meets just
        // the saving.
        sys::fileFaults().*c.fault = c.code;
        EXPECT_EQ(run(), tv::cmQuit);  // the end of the run writes the settings
        program->shutdown();
        program.reset();  // neither this nor the destructor writes or reports a second time
        sys::fileFaults() = {};

        EXPECT_FALSE(dir.exists("apteka.ini"));
        ASSERT_EQ(shared::shutdownErrors().size(), 1u);
        // The messages are kept in CP852, so both sides are converted to UTF-8 before the search.
        const std::string message = text::cp852ToUtf8(shared::shutdownErrors()[0]);
        EXPECT_NE(message.find("apteka.ini"), std::string::npos) << message;
        EXPECT_NE(message.find(text::cp852ToUtf8(sys::describeErrno(c.code))), std::string::npos) << message;
    }
}

class ExitStatusTest : public ProgramScreen {};

// Made to end, the program says how, as a shell reports a program the signal killed: 128 + the signal,
// once the unsaved duties are in the recovery file. A file it could not write at the end says more.
TEST_F(ExitStatusTest, MadeToEndTheProgramExitsWith128AndTheSignalAfterTheRecoveryFile) {
    struct Case {
        const char* what;
        std::function<void(tv::HeadlessBackend&)> end;
        int status;
        bool recoveryWritten = true;
    } cases[] = {
        {"SIGTERM", [](tv::HeadlessBackend& t) { t.pushTerminate(SIGTERM); }, 128 + SIGTERM},
        {"SIGHUP", [](tv::HeadlessBackend& t) { t.pushTerminate(SIGHUP); }, 128 + SIGHUP},
        {"SIGINT", [](tv::HeadlessBackend& t) { t.pushTerminate(SIGINT); }, 128 + SIGINT},
        {"SIGQUIT", [](tv::HeadlessBackend& t) { t.pushTerminate(SIGQUIT); }, 128 + SIGQUIT},
        {"the terminal gone", [](tv::HeadlessBackend& t) { t.setIdleResult(tv::WaitResult::Terminate); },
         128 + SIGHUP},
        {"SIGTERM with the recovery file not written",
         [](tv::HeadlessBackend& t) {
             sys::fileFaults().renameErrno = EACCES;
             t.pushTerminate(SIGTERM);
         },
         1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        clean();
        term.setIdleResult(tv::WaitResult::InputExhausted);
        std::filesystem::remove("odzysk.dyz");
        startProgram();
        storeDuty({15, 3, 2024}, "NIEZAPISANA");
        c.end(term);
        EXPECT_EQ(run(), tv::cmQuit);
        EXPECT_EQ(program->endSignal() != 0, c.status != 0);
        const int endSignal = program->endSignal();
        program.reset();
        sys::fileFaults() = {};
        EXPECT_EQ(dir.exists("odzysk.dyz"), c.recoveryWritten);
        EXPECT_EQ(app::exitStatus(endSignal), c.status);
    }
}

TEST_F(ExitStatusTest, AnEndTheUserChoseIsANormalOne) {
    startProgram();
    term.pushKey(tv::kbAltX);
    EXPECT_EQ(run(), tv::cmQuit);
    EXPECT_EQ(program->endSignal(), 0);
    program.reset();
    EXPECT_EQ(app::exitStatus(0), 0);
    // Alt-X on a terminal too small for the windows leaves as a hang-up would, but by choice.
    startProgram();
    storeDuty({15, 3, 2024}, "NIEZAPISANA");
    term.pushResize({60, 20});
    term.pushKey(tv::kbAltX);
    EXPECT_EQ(run(), tv::cmQuit);
    EXPECT_EQ(program->endSignal(), 0);
    program.reset();
    EXPECT_TRUE(dir.exists("odzysk.dyz"));
    EXPECT_EQ(app::exitStatus(0), 0);
}

}  // namespace
}  // namespace shell_test
