// The demo on the real terminal backend inside tmux, driven as a person would: keys and mouse reports
// typed into the pane, the screen read back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 10s;

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

bool haveTmux() {
    return std::system("tmux -V >/dev/null 2>&1") == 0;
}

// One tmux server of our own (its own socket), with the demo in an 80x25 pane. The pane's shell stays
// after the demo ends, so the terminal's state afterwards can be read.
class TmuxDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
        static int counter = 0;
        socket_ = "dyzury-term-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        std::string shell = std::string("env TERM=xterm-256color LC_ALL=C.UTF-8 ") + DYZURY_BACKEND_DEMO +
                            "; echo \"demo ended $?\"; exec sleep 600";
        ASSERT_EQ(std::system((tmux() + " -f /dev/null new-session -d -x 80 -y 25 '" + shell + "'").c_str()),
                  0);
        ASSERT_TRUE(waitForScreen([](const std::string& s) { return s.find("DEMO") != std::string::npos; }))
            << screen();
    }
    void TearDown() override {
        // The server may already be gone with its pane; either way nothing is left running.
        if (socket_.empty()) return;
        [[maybe_unused]] int status = std::system((tmux() + " kill-server >/dev/null 2>&1").c_str());
    }

    std::string tmux() const { return "tmux -L " + socket_; }
    std::string screen() { return run(tmux() + " capture-pane -p"); }
    std::string line(int row) {
        std::string s = screen();
        std::size_t start = 0;
        for (int i = 0; i < row && start != std::string::npos; ++i) {
            start = s.find('\n', start);
            if (start != std::string::npos) ++start;
        }
        if (start == std::string::npos) return {};
        return s.substr(start, s.find('\n', start) - start);
    }
    std::string flag(const std::string& name) {
        std::string v = run(tmux() + " display-message -p '#{" + name + "}'");
        while (!v.empty() && v.back() == '\n') v.pop_back();
        return v;
    }
    void sendKeys(const std::string& args) {
        ASSERT_EQ(std::system((tmux() + " send-keys " + args).c_str()), 0) << args;
    }

    // The pane belongs to another process: look again until it shows what is expected or time runs out.
    bool waitForScreen(const std::function<bool(const std::string&)>& ok) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (ok(screen())) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    bool waitForLine(int row, const std::string& text) {
        return waitForScreen([&](const std::string&) { return line(row).find(text) != std::string::npos; });
    }

    static constexpr int kKeyRow = 5;
    static constexpr int kMouseRow = 6;
    std::string socket_;
};

TEST_F(TmuxDemo, ScreenAppearsWithFramesAndPolishLetters) {
    std::string s = screen();
    EXPECT_NE(s.find("╔═════"), std::string::npos) << s;
    EXPECT_NE(s.find("Polskie: ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"), std::string::npos) << s;
    EXPECT_NE(s.find("Dyżur  Wysyłanie"), std::string::npos) << s;
    EXPECT_EQ(flag("alternate_on"), "1");
    EXPECT_EQ(flag("mouse_sgr_flag"), "1");
    EXPECT_EQ(flag("mouse_button_flag"), "1") << "drag reports asked for";
}

TEST_F(TmuxDemo, KeysArriveAsKeyWords) {
    struct Case {
        const char* keys;  // send-keys arguments
        const char* word;
    } cases[] = {
        {"a", "1E61"},      {"Enter", "1C0D"},  {"Escape", "011B"}, {"M-x", "2D00"},    {"M-d", "2000"},
        {"M-w", "1100"},    {"F2", "3C00"},     {"F3", "3D00"},     {"F6", "4000"},     {"S-F6", "5900"},
        {"F10", "4400"},    {"DC", "5300"},     {"Tab", "0F09"},    {"BTab", "0F00"},   {"Up", "4800"},
        {"Down", "5000"},   {"Home", "4700"},   {"End", "4F00"},    {"BSpace", "0E08"}, {"C-y", "1519"},
        {"-l 'ą'", "00A5"}, {"-l 'Ż'", "00BD"}, {"-l 'ó'", "00A2"},
    };
    int n = 0;
    for (const auto& c : cases) {
        sendKeys(c.keys);
        std::string expected = std::string("0x") + c.word + " #" + std::to_string(++n);
        EXPECT_TRUE(waitForLine(kKeyRow, expected)) << c.keys << " gave: " << line(kKeyRow);
    }
}

TEST_F(TmuxDemo, MouseClickIsPressThenReleaseAndDragsAreMoves) {
    // SGR reports use 1-based columns and rows; the events carry 0-based cells.
    sendKeys("-H 1b 5b 3c 30 3b 31 30 3b 35 4d");  // ESC [ < 0 ; 10 ; 5 M
    EXPECT_TRUE(waitForLine(kMouseRow, "down 9,4 b1 #1")) << line(kMouseRow);
    sendKeys("-H 1b 5b 3c 30 3b 31 30 3b 35 6d");  // ... m: the release, sent on its own
    EXPECT_TRUE(waitForLine(kMouseRow, "up 9,4 b1 #2")) << line(kMouseRow);

    sendKeys("-H 1b 5b 3c 30 3b 32 30 3b 38 4d");  // press at 20;8
    EXPECT_TRUE(waitForLine(kMouseRow, "down 19,7 b1 #3")) << line(kMouseRow);
    sendKeys("-H 1b 5b 3c 33 32 3b 32 35 3b 38 4d");  // motion with the button held to 25;8
    EXPECT_TRUE(waitForLine(kMouseRow, "move 24,7 b1 #4")) << line(kMouseRow);
    // Held without a release: auto-repeat events follow by themselves.
    EXPECT_TRUE(waitForLine(kMouseRow, "auto 24,7 b1")) << line(kMouseRow);
    sendKeys("-H 1b 5b 3c 30 3b 32 35 3b 38 6d");
    EXPECT_TRUE(waitForLine(kMouseRow, "up 24,7 b1")) << line(kMouseRow);
}

TEST_F(TmuxDemo, HangupEndsTheProgramAndRestoresTheTerminal) {
    std::string pidLine = line(9);
    auto at = pidLine.find("PID: ");
    ASSERT_NE(at, std::string::npos) << pidLine;
    pid_t pid = std::stoi(pidLine.substr(at + 5));
    EXPECT_EQ(flag("mouse_any_flag"), "1");
    EXPECT_EQ(flag("keypad_cursor_flag"), "1");

    ASSERT_EQ(::kill(pid, SIGHUP), 0);
    ASSERT_TRUE(waitForScreen([](const std::string& s) {
        return s.find("demo ended 0") != std::string::npos;
    })) << screen();
    EXPECT_EQ(screen().find("DEMO"), std::string::npos) << "the shell's own screen is back";
    EXPECT_EQ(flag("alternate_on"), "0");
    EXPECT_EQ(flag("mouse_any_flag"), "0");
    EXPECT_EQ(flag("mouse_button_flag"), "0");
    EXPECT_EQ(flag("keypad_cursor_flag"), "0");
    EXPECT_EQ(flag("cursor_flag"), "1");
}

}  // namespace
