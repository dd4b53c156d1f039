/*
 * Checks that a TerminalGuard runs its undo steps last-added first, and runs them once, whether
 * through restore() or the destructor. Each step appends a word to a log, so the log shows the
 * order.
 */
#include "tv/platform/ncurses/terminal_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(TerminalGuard, UndoesInReverseOrderOnce) {
    std::string log;
    {
        tv::TerminalGuard guard;
        guard.add([&] { log += "screen "; });
        guard.add([&] { log += "mouse "; });
        guard.add([&] { log += "drag "; });
        guard.restore();
        EXPECT_EQ(log, "drag mouse screen ");
    }
    EXPECT_EQ(log, "drag mouse screen ") << "the destructor must not undo again";
}

TEST(TerminalGuard, FailingUndoDoesNotStopTheRest) {
    std::string log;
    {
        tv::TerminalGuard guard;
        guard.add([&] { log += "endwin "; });
        // Sits between two good steps: "mouse" runs before it, and "endwin" must still run after
        // it.
        guard.add([] { throw std::runtime_error("write failed"); });
        guard.add([&] { log += "mouse "; });
    }
    EXPECT_EQ(log, "mouse endwin ");
}

TEST(TerminalGuard, SetUpFailingHalfWayUndoesWhatWasDone) {
    std::string log;
    auto setUp = [&](tv::TerminalGuard& guard) {
        guard.add([&] { log += "raw "; });
        throw std::runtime_error("newterm failed");
    };
    try {
        // Lives inside the try block, so unwinding destroys it before the log is checked.
        tv::TerminalGuard guard;
        setUp(guard);
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(log, "raw ");
}

}  // namespace
