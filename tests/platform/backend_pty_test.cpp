// The real terminal backend, run in the demo program on a pseudo-terminal: what it writes to the terminal,
// and that every way of ending gives the terminal back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_locales.h"
#include "tv/core/keys.h"
#include "tv/platform/ncurses/key_decoder.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 10s;  // generous: CI machines can be slow; a passing run takes milliseconds

std::string hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", v);
    return buf;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The demo on a pseudo-terminal of its own, with a pipe on which it says when a screen has been written.
class DemoRun {
  public:
    // extraEnv: one more variable for the demo ("LOCPATH=..."), or empty.
    DemoRun(const char* term, const char* locale, int columns = 80, int rows = 25,
            std::string extraEnv = {}) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(columns);
        ws.ws_row = static_cast<unsigned short>(rows);
        int slave = -1;
        if (::openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
        int sync[2];
        if (::pipe2(sync, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        ::tcgetattr(master_, &initialMode_);

        std::string termVar = std::string("TERM=") + term;
        std::string localeVar = std::string("LC_ALL=") + locale;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setsid();
            ::ioctl(slave, TIOCSCTTY, 0);
            int syncFd = ::fcntl(sync[1], F_DUPFD, 10);
            ::dup2(slave, 0);
            ::dup2(slave, 1);
            ::dup2(slave, 2);
            ::dup2(syncFd, 3);
            ::close_range(4, ~0U, 0);
            rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            char* argv[] = {const_cast<char*>(DYZURY_BACKEND_DEMO), nullptr};
            char* envp[] = {termVar.data(), localeVar.data(), const_cast<char*>("DYZURY_DEMO_SYNC_FD=3"),
                            extraEnv.empty() ? nullptr : extraEnv.data(), nullptr};
            ::execve(DYZURY_BACKEND_DEMO, argv, envp);
            ::_exit(127);
        }
        ::close(slave);
        ::close(sync[1]);
        sync_ = sync[0];
        ::fcntl(master_, F_SETFL, O_NONBLOCK);
        ::fcntl(sync_, F_SETFL, O_NONBLOCK);
    }

    ~DemoRun() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(master_);
        ::close(sync_);
    }

    // Reads the terminal until the demo reports the line (for instance "shown 2"); false when it never does.
    bool waitFor(const std::string& line) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            if (auto it = std::find(lines_.begin(), lines_.end(), line); it != lines_.end()) {
                lines_.erase(lines_.begin(), it + 1);
                readTerminal();  // the demo wrote the screen before saying so: it is all in the pty now
                return true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd fds[2] = {{master_, POLLIN, 0}, {sync_, POLLIN, 0}};
            if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
            readTerminal();
            readSync();
        }
    }

    std::string takeOutput() { return std::exchange(output_, {}); }
    // Every key word the demo reported so far, as four hex digits.
    const std::vector<std::string>& keys() const { return keys_; }
    // Every key word and mouse event the demo reported so far, in order ("key 2D78", "Mysz: down 9,4 b1 #1").
    const std::vector<std::string>& inputs() const { return inputs_; }
    void type(std::string_view bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void resize(int columns, int rows) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(columns);
        ws.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the demo
    }
    void signal(int sig) { ::kill(pid_, sig); }
    termios mode() const {
        termios t{};
        ::tcgetattr(master_, &t);
        return t;
    }
    const termios& initialMode() const { return initialMode_; }

    // Reads until the demo has closed the terminal, then collects its exit status.
    int finish() {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{master_, POLLIN, 0};
            ::poll(&p, 1, 100);
            if (!readTerminal()) break;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        return status;
    }

  private:
    // False once the other side is gone.
    bool readTerminal() {
        char buffer[4096];
        for (;;) {
            auto n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                output_.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            return n < 0 && errno == EAGAIN;
        }
    }
    void readSync() {
        char buffer[256];
        ssize_t n;
        while ((n = ::read(sync_, buffer, sizeof buffer)) > 0)
            partial_.append(buffer, static_cast<std::size_t>(n));
        for (auto pos = partial_.find('\n'); pos != std::string::npos; pos = partial_.find('\n')) {
            lines_.push_back(partial_.substr(0, pos));
            if (lines_.back().rfind("key ", 0) == 0) keys_.push_back(lines_.back().substr(4));
            if (lines_.back().rfind("key ", 0) == 0 || lines_.back().rfind("Mysz: ", 0) == 0)
                inputs_.push_back(lines_.back());
            partial_.erase(0, pos + 1);
        }
    }

    pid_t pid_ = -1;
    int master_ = -1;
    int sync_ = -1;
    termios initialMode_{};
    std::string output_;
    std::string partial_;
    std::vector<std::string> lines_;
    std::vector<std::string> keys_;
    std::vector<std::string> inputs_;
};

TEST(BackendOnPty, OnlyChangedCellsAreWrittenAfterTheFirstScreen) {
    DemoRun demo("xterm-256color", "C.UTF-8");
    ASSERT_TRUE(demo.waitFor("shown 1"));
    std::string first = demo.takeOutput();
    EXPECT_TRUE(contains(first, "\033[?1049h")) << "the program's own screen";
    EXPECT_TRUE(contains(first, "Polskie: ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"));
    EXPECT_TRUE(contains(first, "\033[?1002h")) << "drag reports asked for";

    demo.type("a");
    ASSERT_TRUE(demo.waitFor("shown 2"));
    std::string change = demo.takeOutput();
    EXPECT_TRUE(contains(change, "0x1E61 #1"));
    EXPECT_LT(change.size(), 200u) << "a one-line change must not repaint the screen";
    EXPECT_GT(first.size(), 80u * 25u);
    std::cout << "[ bytes    ] first 80x25 screen " << first.size() << ", one changed line " << change.size()
              << "\n";
    ::testing::Test::RecordProperty("first_screen_bytes", static_cast<int>(first.size()));
    ::testing::Test::RecordProperty("small_change_bytes", static_cast<int>(change.size()));
}

TEST(BackendOnPty, EveryWayOfEndingGivesTheTerminalBack) {
    struct Case {
        const char* name;
        const char* keys;  // typed, or nullptr to send the signal
        int signal;
        int crashSignal;  // the signal the demo must die of, 0 for a normal exit
    } cases[] = {
        {"normal end", "\033[19~" /* F8 */, 0, 0},
        {"SIGTERM", nullptr, SIGTERM, 0},
        {"SIGHUP", nullptr, SIGHUP, 0},
        {"SIGINT", nullptr, SIGINT, 0},
        {"SIGQUIT", nullptr, SIGQUIT, 0},
        {"crash", "\033[20~" /* F9: abort() */, 0, SIGABRT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DemoRun demo("xterm-256color", "C.UTF-8");
        ASSERT_TRUE(demo.waitFor("shown 1"));
        EXPECT_FALSE(demo.mode().c_lflag & ICANON) << "raw mode while running";
        const std::string start = demo.takeOutput();
        // Alt-X must come as Esc x: the terminal's setting saved, then Esc asked for; never the 8-bit
        // meta mode, in which a UTF-8 xterm turns Alt-G into "ç".
        EXPECT_TRUE(contains(start, "\033[?1036s\033[?1036h")) << "Alt sends Esc";
        EXPECT_FALSE(contains(start, "\033[?1034h")) << "no 8-bit meta mode";

        if (c.keys)
            demo.type(c.keys);
        else
            demo.signal(c.signal);
        int status = demo.finish();
        std::string tail = demo.takeOutput();

        if (c.crashSignal) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.crashSignal) << "status " << status;
            EXPECT_TRUE(contains(tail, "\033[?25h")) << "cursor shown again";
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        EXPECT_TRUE(contains(tail, "\033[?1049l")) << "normal screen back";
        EXPECT_TRUE(contains(tail, "1000l")) << "mouse reports off";
        EXPECT_TRUE(contains(tail, "\033[?1002l")) << "drag reports off";
        EXPECT_TRUE(contains(tail, "\033[?1l")) << "cursor keys back to normal mode";
        // Off, as terminals start, then the saved setting where the terminal keeps one.
        EXPECT_TRUE(contains(tail, "\033[?1036l\033[?1036r")) << "Alt as the terminal had it";
        termios after = demo.mode();
        EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG),
                  demo.initialMode().c_lflag & (ICANON | ECHO | ISIG));
        EXPECT_EQ(after.c_iflag & ICRNL, demo.initialMode().c_iflag & ICRNL);
    }
}

TEST(BackendOnPty, ResizeIsReportedAndATooSmallTerminalShowsANotice) {
    DemoRun demo("xterm-256color", "C.UTF-8");
    ASSERT_TRUE(demo.waitFor("shown 1"));
    demo.takeOutput();

    demo.resize(100, 30);
    ASSERT_TRUE(demo.waitFor("shown 2"));
    EXPECT_TRUE(contains(demo.takeOutput(), "100x30"));

    demo.resize(60, 20);
    ASSERT_TRUE(demo.waitFor("shown 3"));
    std::string small = demo.takeOutput();
    EXPECT_TRUE(contains(small, "za małe")) << small;
    EXPECT_TRUE(contains(small, "60×20"));
    EXPECT_FALSE(contains(small, "DEMO")) << "the screen does not fit, so none of it is drawn";

    demo.resize(80, 25);
    ASSERT_TRUE(demo.waitFor("shown 4"));
    std::string back = demo.takeOutput();
    EXPECT_TRUE(contains(back, "DEMO")) << "painted whole again";
    EXPECT_TRUE(contains(back, "Rozmiar: 80x25"));
}

TEST(BackendOnPty, WithoutUtf8TheScreenIsDrawnInAscii) {
    DemoRun demo("xterm-256color", "C");
    ASSERT_TRUE(demo.waitFor("shown 1"));
    std::string screen = demo.takeOutput();
    EXPECT_TRUE(std::all_of(screen.begin(), screen.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    // Runs of one character may be sent as the terminal's repeat sequence, so look at short pieces.
    EXPECT_TRUE(contains(screen, "+=")) << "double frame";
    EXPECT_TRUE(contains(screen, "|")) << "double frame";
    EXPECT_TRUE(contains(screen, "Polskie: acelnoszz ACELNOSZZ"));
    EXPECT_TRUE(contains(screen, "....")) << "desktop pattern";
    EXPECT_TRUE(contains(screen, "yzur  Wysylanie")) << "menu bar";
}

TEST(BackendOnPty, KeysMissingFromTheTerminalDescriptionAreAdded) {
    // TERM=screen knows neither Shift-F6 nor Ctrl-Left; tmux sends them in the xterm form.
    struct Case {
        const char* bytes;
        const char* shown;
    } cases[] = {
        // Only the changed cells reach the terminal: the number without its unchanged 0x.
        {"\033[17;2~", "5900 #1"}, {"\033[1;5D", "7300 #2"}, {"\033[1~", "4700 #3"},
        {"\033x", "2D00 #4"},      {"\033[17~", "4000 #5"},  {"\033[99;9~\033[3~", "5300 #6"},
    };
    DemoRun demo("screen", "C.UTF-8");
    ASSERT_TRUE(demo.waitFor("shown 1"));
    int shown = 1;
    for (const auto& c : cases) {
        demo.takeOutput();
        demo.type(c.bytes);
        ASSERT_TRUE(demo.waitFor("shown " + std::to_string(++shown))) << c.shown;
        EXPECT_TRUE(contains(demo.takeOutput(), c.shown)) << c.shown;
    }
}

}  // namespace

namespace {

TEST(BackendOnPty, ABadByteIsDroppedAloneAndPolishLettersArriveInTheTerminalsEncoding) {
    struct Case {
        const char* locale;
        std::string typed;
        std::u32string arrived;
    } cases[] = {
        {"C.UTF-8",
         "a\xFF"
         "bcdefghijklmnopqrs za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87",
         U"abcdefghijklmnopqrs zażółć"},
        {"C",
         "x\xC5\xBCyz\xC3\xB3"
         "abcdefghijklmnopq",
         U"xyzabcdefghijklmnopq"},
        {"pl_PL.ISO-8859-2",
         "\xBF\xF3\xB3\xE6\xA1\xFF"
         "ok",
         U"żółćĄ˙ok"},
    };
    const std::string why = testing_support::makeIso88592Locale();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        if (!why.empty() && std::string(c.locale) == "pl_PL.ISO-8859-2") {
            std::cout << "[ skipped  ] " << c.locale << ": " << why << "\n";
            continue;
        }
        DemoRun demo("xterm-256color", c.locale, 80, 25, "LOCPATH=" + testing_support::localeFolder());
        ASSERT_TRUE(demo.waitFor("shown 1"));
        // One burst, as a fast typist or a paste delivers it, then F8 to end.
        demo.type(c.typed + "\033[19~");
        ASSERT_TRUE(demo.waitFor("end normal"));
        std::vector<std::string> expected;
        for (char32_t ch : c.arrived) {
            const std::uint16_t word = tv::keyWordFor(tv::TermInput::character(ch));
            if (word != tv::kbNoKey) expected.push_back(hex4(word));
        }
        EXPECT_EQ(demo.keys(), expected);
    }
}

TEST(BackendOnPty, AClickAndTheKeysAfterItInOneBurstAllArriveInOrder) {
    // As a busy program finds them: a click and the keys typed after it, read together.
    DemoRun demo("xterm-256color", "C.UTF-8");
    ASSERT_TRUE(demo.waitFor("shown 1"));
    demo.type("\033[<0;10;5M\033[<0;10;5mx\033[<0;20;7M\033[<0;20;7my\033[19~");
    ASSERT_TRUE(demo.waitFor("end normal"));
    EXPECT_EQ(demo.inputs(),
              (std::vector<std::string>{"Mysz: down 9,4 b1 #1", "Mysz: up 9,4 b1 #2", "key 2D78",
                                        "Mysz: down 19,6 b1 #3", "Mysz: up 19,6 b1 #4", "key 1579"}));
}

TEST(BackendOnPty, AnUnusableTerminalIsAClearErrorAndLeavesTheModeAlone) {
    struct Case {
        const char* term;
        const char* said;
    } cases[] = {
        {"no-such-terminal", "Nie można użyć terminala"},
        // Known, but without cursor addressing: the program would draw only its last row.
        {"dumb", "nie umie ustawiać kursora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        DemoRun demo(c.term, "C.UTF-8");
        int status = demo.finish();
        ASSERT_TRUE(WIFEXITED(status));
        // 2 from the demo; the leak checker of a sanitizer build turns it into 1 for the terminal library's
        // own allocation on the failed start, so only failure itself is asserted.
        EXPECT_NE(WEXITSTATUS(status), 0);
        std::string said = demo.takeOutput();
        EXPECT_TRUE(contains(said, c.said)) << said;
        EXPECT_FALSE(contains(said, "\033[?1049h")) << "nothing was set up";
        EXPECT_FALSE(contains(said, "shown")) << said;
        EXPECT_EQ(demo.mode().c_lflag & (ICANON | ECHO), demo.initialMode().c_lflag & (ICANON | ECHO));
    }
}

}  // namespace
