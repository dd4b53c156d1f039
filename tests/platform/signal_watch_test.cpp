#include "tv/platform/ncurses/signal_watch.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <stdexcept>

namespace {

bool readable(int fd) {
    // A timeout of 0 makes poll answer at once instead of waiting.
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

void (*currentHandler(int sig))(int) {
    struct sigaction sa {};
    ::sigaction(sig, nullptr, &sa);
    return sa.sa_handler;
}

TEST(SignalWatch, EndingSignalsSetTheFlagAndWakeTheWait) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        tv::SignalWatch watch;
        EXPECT_FALSE(watch.terminateRequested());
        EXPECT_FALSE(readable(watch.wakeFd()));
        EXPECT_EQ(watch.endSignal(), 0);
        ::raise(sig);
        EXPECT_TRUE(watch.terminateRequested()) << sig;
        EXPECT_EQ(watch.endSignal(), sig) << "the exit status tells which";
        EXPECT_TRUE(readable(watch.wakeFd())) << sig;
        watch.drain();
        EXPECT_FALSE(readable(watch.wakeFd()));
        EXPECT_TRUE(watch.terminateRequested()) << "stays set until the program ends";
    }
}

TEST(SignalWatch, TheFirstEndingSignalIsTheOneThatEndedTheProgram) {
    tv::SignalWatch watch;
    ::raise(SIGHUP);
    ::raise(SIGTERM);
    EXPECT_EQ(watch.endSignal(), SIGHUP);
}

// Started under nohup, or as a background job of a script, the program was asked not to end on these.
TEST(SignalWatch, AnEndingSignalInheritedAsIgnoredStaysIgnored) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(sig);
        ::signal(sig, SIG_IGN);
        {
            tv::SignalWatch watch;
            EXPECT_EQ(currentHandler(sig), SIG_IGN);
            ::raise(sig);
            EXPECT_FALSE(watch.terminateRequested());
            EXPECT_FALSE(readable(watch.wakeFd()));
            // The others are still watched.
            const int other = sig == SIGTERM ? SIGHUP : SIGTERM;
            EXPECT_NE(currentHandler(other), SIG_IGN);
            EXPECT_NE(currentHandler(other), SIG_DFL);
        }
        EXPECT_EQ(currentHandler(sig), SIG_IGN) << "and is left so";
        ::signal(sig, SIG_DFL);
    }
}

TEST(SignalWatch, ResizeIsReportedOncePerSignal) {
    tv::SignalWatch watch;
    EXPECT_FALSE(watch.takeResize());
    ::raise(SIGWINCH);
    EXPECT_TRUE(readable(watch.wakeFd()));
    EXPECT_TRUE(watch.takeResize());
    EXPECT_FALSE(watch.takeResize());
    EXPECT_FALSE(watch.terminateRequested());
}

TEST(SignalWatch, PreviousHandlersComeBackAndOnlyOneWatchAtATime) {
    // Read before the watch exists, to compare with after its scope ends.
    auto before = currentHandler(SIGTERM);
    auto beforeSegv = currentHandler(SIGSEGV);
    {
        tv::SignalWatch watch;
        EXPECT_NE(currentHandler(SIGTERM), before);
        EXPECT_NE(currentHandler(SIGSEGV), beforeSegv);
        EXPECT_THROW(tv::SignalWatch second, std::runtime_error);
    }
    EXPECT_EQ(currentHandler(SIGTERM), before);
    EXPECT_EQ(currentHandler(SIGSEGV), beforeSegv);
    tv::SignalWatch again;  // the slot is free again
}

}  // namespace
