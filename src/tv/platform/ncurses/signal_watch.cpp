#include "tv/platform/ncurses/signal_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>

#include "sys/result.h"
#include "text/cp852.h"

namespace tv {

namespace {

// SIGQUIT too: its default would leave no recovery file and the terminal in the program's modes.
constexpr std::array kEndSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Everything the handlers touch: plain flags, a pipe and a fixed buffer, set up before any handler runs.
volatile std::sig_atomic_t gTerminate = 0;
volatile std::sig_atomic_t gResize = 0;
volatile std::sig_atomic_t gCrashArmed = 0;
int gWakePipe[2] = {-1, -1};
bool gWatchExists = false;

int gCrashFd = -1;
char gCrashBytes[512];
std::size_t gCrashLength = 0;
termios gCrashMode{};

struct sigaction gOldEnd[kEndSignals.size()];
struct sigaction gOldCrash[kCrashSignals.size()];
struct sigaction gOldWinch;

void wake() {
    int saved = errno;
    char byte = 1;
    // A full pipe already wakes the wait, so a failed write loses nothing.
    [[maybe_unused]] auto n = ::write(gWakePipe[1], &byte, 1);
    errno = saved;
}

void onEndSignal(int sig) {
    // The first one is what ended the program.
    if (gTerminate == 0) gTerminate = sig;
    wake();
}

void onWinch(int) {
    gResize = 1;
    wake();
}

void onCrash(int sig) {
    if (gCrashArmed) {
        gCrashArmed = 0;
        std::size_t done = 0;
        while (done < gCrashLength) {
            auto n = ::write(gCrashFd, gCrashBytes + done, gCrashLength - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::tcsetattr(gCrashFd, TCSANOW, &gCrashMode);
    }
    // The handler was reset to the default on entry (SA_RESETHAND): raising again ends the program with
    // the signal's own report and exit status.
    ::raise(sig);
}

void install(int sig, void (*handler)(int), int flags, struct sigaction* old) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    ::sigaction(sig, &sa, old);
}

// A signal the program was started with ignored (nohup, a shell's background job) stays ignored: whoever
// started it asked that this signal should not end it.
void installUnlessIgnored(int sig, void (*handler)(int), int flags, struct sigaction* old) {
    ::sigaction(sig, nullptr, old);
    if (old->sa_handler == SIG_IGN) return;
    install(sig, handler, flags, old);
}

}  // namespace

SignalWatch::SignalWatch() {
    if (gWatchExists) throw std::runtime_error("terminal signals are already watched");
    if (::pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("nie można utworzyć potoku: " +
                                 text::cp852ToUtf8(sys::describeErrno(errno)));
    gWatchExists = true;
    gTerminate = 0;
    gResize = 0;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i)
        installUnlessIgnored(kEndSignals[i], onEndSignal, SA_RESTART, &gOldEnd[i]);
    install(SIGWINCH, onWinch, SA_RESTART, &gOldWinch);
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        install(kCrashSignals[i], onCrash, SA_RESETHAND | SA_NODEFER, &gOldCrash[i]);
}

SignalWatch::~SignalWatch() {
    disarmCrashRestore();
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        ::sigaction(kCrashSignals[i], &gOldCrash[i], nullptr);
    ::sigaction(SIGWINCH, &gOldWinch, nullptr);
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) ::sigaction(kEndSignals[i], &gOldEnd[i], nullptr);
    ::close(gWakePipe[0]);
    ::close(gWakePipe[1]);
    gWakePipe[0] = gWakePipe[1] = -1;
    gWatchExists = false;
}

int SignalWatch::wakeFd() const {
    return gWakePipe[0];
}

void SignalWatch::drain() {
    char buffer[64];
    while (::read(gWakePipe[0], buffer, sizeof buffer) > 0) {
    }
}

bool SignalWatch::terminateRequested() const {
    return gTerminate != 0;
}

int SignalWatch::endSignal() const {
    return gTerminate;
}

bool SignalWatch::takeResize() {
    if (!gResize) return false;
    gResize = 0;
    return true;
}

void SignalWatch::armCrashRestore(int fd, std::string_view resetBytes, const termios& mode) {
    gCrashArmed = 0;
    gCrashFd = fd;
    gCrashLength = std::min(resetBytes.size(), sizeof gCrashBytes);
    std::memcpy(gCrashBytes, resetBytes.data(), gCrashLength);
    gCrashMode = mode;
    gCrashArmed = 1;
}

void SignalWatch::disarmCrashRestore() {
    gCrashArmed = 0;
}

}  // namespace tv
