#pragma once

#include <termios.h>

#include <string_view>

namespace tv {

// The signals that concern the terminal. SIGTERM, SIGHUP, SIGINT and SIGQUIT only set a flag and wake the
// wait through a pipe, so the program ends by its normal path; one the program was started with ignored
// (nohup) is left ignored; SIGWINCH does the same for a new size. The
// crash signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) put the terminal back as far as a signal handler
// safely can, then let the signal kill the program. Only one watch exists at a time.
class SignalWatch {
  public:
    SignalWatch();   // throws std::runtime_error when a watch already exists or the pipe cannot be made
    ~SignalWatch();  // restores the previous handlers
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // Readable whenever a watched signal arrived since the last drain().
    int wakeFd() const;
    void drain();

    bool terminateRequested() const;
    // The first of the ending signals that arrived; 0 while none did.
    int endSignal() const;
    // True once after each SIGWINCH.
    bool takeResize();

    // What the crash handler restores: the bytes written to fd (mouse off, cursor on, keypad off, normal
    // screen) and the terminal mode set back with tcsetattr. Copied, so it must fit the handler's buffer.
    void armCrashRestore(int fd, std::string_view resetBytes, const termios& mode);
    void disarmCrashRestore();
};

}  // namespace tv
