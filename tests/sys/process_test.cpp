/*
 * Checks running a program with an argument list and a time limit, and what comes back: whether it
 * started, its output with standard error included, its exit code and whether time ran out. Small
 * standard tools play the program.
 */
#include "sys/process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

TEST(RunProcess, ArgumentsReachTheProgramAsTheyAreWithNoShell) {
    testing_support::TempDir dir;
    // printf repeats its format for each argument, so every one ends in "|" and a split or
    // expanded argument would show.
    auto outcome = sys::runProcess({"printf", "%s|", "a b", "$(touch hacked)", "; rm -rf x", "*"}, 5s);
    ASSERT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.output, "a b|$(touch hacked)|; rm -rf x|*|");
    EXPECT_FALSE(std::filesystem::exists("hacked"));
}

TEST(RunProcess, StandardErrorIsReadAndTheExitCodeGiven) {
    auto outcome = sys::runProcess({"sh", "-c", "echo kłopot >&2; exit 3"}, 5s);
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(outcome.output, "kłopot\n");
}

TEST(RunProcess, MessagesComeInTheCLocaleAndInputIsEmpty) {
    // cat ends at once only if its input is empty; otherwise the run would last until the limit.
    auto outcome = sys::runProcess({"sh", "-c", "echo \"$LC_ALL\"; cat"}, 5s);
    EXPECT_EQ(outcome.output, "C\n");
}

TEST(RunProcess, AMissingProgramDoesNotStart) {
    auto outcome = sys::runProcess({"/nonexistent/lp"}, 5s);
    EXPECT_FALSE(outcome.started);
    EXPECT_NE(outcome.startErrno, 0);
}

TEST(RunProcess, AProgramThatDoesNotEndInTimeIsKilledWithWhatItStarted) {
    testing_support::TempDir dir;
    // The child keeps the output open, as a stuck lp that started a helper would.
    auto outcome = sys::runProcess({"sh", "-c", "sleep 30 & echo started; wait"}, 300ms);
    ASSERT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_EQ(outcome.exitCode, -1);
    EXPECT_EQ(outcome.output, "started\n");
}

TEST(RunProcess, AProgramThatClosesItsOutputButGoesOnIsStillTimed) {
    // The output ends at once here, so the limit must also cover the wait for the program's exit.
    auto outcome = sys::runProcess({"sh", "-c", "exec >/dev/null 2>&1; sleep 30"}, 300ms);
    EXPECT_TRUE(outcome.timedOut);
}

}  // namespace
