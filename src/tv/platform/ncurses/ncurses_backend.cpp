#include "tv/platform/ncurses/ncurses_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#define NCURSES_NOMACROS
#include <curses.h>

#include "sys/result.h"
#include "text/cp852.h"
#include "tv/core/keys.h"
#include "tv/platform/ncurses/ascii_fallback.h"
#include "tv/platform/ncurses/char_decoder.h"
#include "tv/platform/ncurses/colour_map.h"
#include "tv/platform/ncurses/esc_delay.h"
#include "tv/platform/ncurses/key_decoder.h"
#include "tv/platform/ncurses/mouse_tracker.h"
#include "tv/platform/ncurses/screen_diff.h"
#include "tv/platform/ncurses/signal_watch.h"
#include "tv/platform/ncurses/terminal_guard.h"

namespace tv {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Inputs read in one go before events are handed out, so a flood of typed text cannot starve the loop.
constexpr int kMaxBatch = 256;
// The attribute of a shadow: dark gray on black.
constexpr std::uint8_t kShadowAttr = 0x08;

// Button-event mouse tracking: the library asks only for press and release, drags need this mode.
constexpr const char* kDragTrackingOn = "\033[?1002h";
constexpr const char* kDragTrackingOff = "\033[?1002l";
// Alt with a key arrives as Esc and the key (xterm's metaSendsEscape), whatever the terminal's encoding:
// its 8-bit meta mode would turn Alt-G into a letter of its own in UTF-8. The terminal's setting is saved
// first (XTSAVE); at the end it is switched off, which is every terminal's default, and then the saved
// setting is put back where the terminal keeps one (XTRESTORE), so a user's own choice survives.
// Terminals that know neither sequence ignore them.
constexpr std::string_view kAltSendsEscapeOn = "\033[?1036s\033[?1036h";
constexpr std::string_view kAltSendsEscapeOff = "\033[?1036l\033[?1036r";
// What the crash handler writes ahead of the terminal's own strings: no mouse reports, Alt as before,
// normal attributes.
constexpr std::string_view kCrashMouseOff = "\033[?1002l\033[?1006l\033[?1000l";
constexpr std::string_view kCrashAttributesOff = "\033[0m";

// Key sequences that some terminal descriptions lack (screen, tmux), added when the terminal does not
// define them already.
struct ExtraKey {
    const char* sequence;
    int fixedCode;  // the library's code to give it, or 0 for one of our own
    std::uint16_t word;
};
constexpr ExtraKey kExtraKeys[] = {
    {"\033[1;2P", KEY_F(13), 0x5400},
    {"\033[1;2Q", KEY_F(14), 0x5500},
    {"\033[1;2R", KEY_F(15), 0x5600},
    {"\033[1;2S", KEY_F(16), 0x5700},
    {"\033[15;2~", KEY_F(17), 0x5800},
    {"\033[17;2~", KEY_F(18), kbShiftF6},
    {"\033[18;2~", KEY_F(19), 0x5A00},
    {"\033[19;2~", KEY_F(20), 0x5B00},
    {"\033[20;2~", KEY_F(21), 0x5C00},
    {"\033[21;2~", KEY_F(22), 0x5D00},
    {"\033[1;5D", 0, kbCtrlLeft},
    {"\033[1;5C", 0, kbCtrlRight},
    {"\033[5;5~", 0, kbCtrlPgUp},
    {"\033[6;5~", 0, kbCtrlPgDn},
    // Home and End differ most between terminals (tmux sends the first pair whatever TERM says).
    {"\033[1~", KEY_HOME, kbHome},
    {"\033[4~", KEY_END, kbEnd},
    {"\033[7~", KEY_HOME, kbHome},
    {"\033[8~", KEY_END, kbEnd},
    {"\033[H", KEY_HOME, kbHome},
    {"\033[F", KEY_END, kbEnd},
    {"\033OH", KEY_HOME, kbHome},
    {"\033OF", KEY_END, kbEnd},
};
// Codes for our own key definitions, far above anything the library hands out.
constexpr int kOwnKeyCodes = 0x3000;

std::string terminfoString(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

std::string utf8Notice(int columns, int rows) {
    return "Okno terminala jest za małe: potrzeba 80×24, jest " + std::to_string(columns) + "×" +
           std::to_string(rows) + ".";
}

}  // namespace

struct NcursesBackend::Impl {
    std::optional<SignalWatch> signals;  // first member, so the handlers stay until the terminal is restored

    bool utf8 = false;
    FILE* in = nullptr;
    FILE* out = nullptr;
    SCREEN* screen = nullptr;
    int colours = 0;
    int colourPairs = 0;
    int escDelayMs = kDefaultEscDelayMs;
    std::array<short, 16 * 8> pairs{};  // lazily made colour pairs by foreground * 8 + background
    short nextPair = 1;

    KeyDecoder decoder;
    CharDecoder chars;
    MouseTracker mouse;
    std::deque<Event> queue;
    bool mouseOn = false;
    bool dragTracking = false;

    ScreenBuffer previous;  // what the terminal shows; empty forces a full redraw
    bool shownOnce = false;
    Point cursor;
    bool cursorVisible = false;
    bool cursorInsert = false;
    bool terminalGone = false;  // a wait ended because the terminal went away, with no signal
    int cursorShape = -1;

    // Last member: destroyed first, while everything its undo steps use is still there.
    TerminalGuard guard;

    Impl() {
        std::setlocale(LC_ALL, "");
        const char* codeset = nl_langinfo(CODESET);
        utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;

        openTerminal();
        termios original{};
        bool haveMode = ::tcgetattr(fileno(in), &original) == 0;

        signals.emplace();
        screen = newterm(nullptr, out, in);
        if (screen == nullptr) throw std::runtime_error("Nie można użyć terminala (nieznany rodzaj TERM?)");
        guard.add([this] {
            endwin();
            delscreen(screen);
            screen = nullptr;
        });
        set_term(screen);
        // A terminal that cannot place the cursor (TERM=dumb, a printing terminal) would show only the
        // last row of each screen.
        if (terminfoString("cup").empty()) {
            const char* name = std::getenv("TERM");
            throw std::runtime_error(std::string("Terminal ") + (name && *name ? name : "bez nazwy") +
                                     " nie umie ustawiać kursora: program potrzebuje pełnoekranowego "
                                     "terminala (np. TERM=xterm-256color).");
        }

        raw();
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        // No meta(): it would send the terminal's meta mode string (smm, xterm's 8-bit meta mode). The
        // library reads all eight bits of each byte anyway when the line is 8-bit clean, as every
        // terminal with UTF-8 is.
        escDelayMs = EscDelayMs(std::getenv("ESCDELAY"));
        set_escdelay(escDelayMs);

        if (has_colors()) {
            start_color();
            colours = COLORS;
            colourPairs = COLOR_PAIRS;
        }

        mmask_t old = 0;
        mmask_t got = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, &old);
        guard.add([] { mousemask(0, nullptr); });
        mouseinterval(0);
        mouseOn = got != 0;

        writeDirect(kAltSendsEscapeOn);
        guard.add([this] { writeDirect(kAltSendsEscapeOff); });

        defineExtraKeys();
        curs_set(0);
        cursorShape = 0;

        if (haveMode) {
            std::string reset(kCrashMouseOff);
            reset += kAltSendsEscapeOff;
            reset += kCrashAttributesOff;
            reset += terminfoString("cnorm") + terminfoString("rmkx") + terminfoString("rmcup");
            signals->armCrashRestore(fileno(out), reset, original);
            guard.add([this] { signals->disarmCrashRestore(); });
        }
    }

    void openTerminal() {
        if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
            in = stdin;
            out = stdout;
            return;
        }
        int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            throw std::runtime_error("Brak terminala: /dev/tty: " +
                                     text::cp852ToUtf8(sys::describeErrno(errno)));
        int outFd = ::dup(fd);
        in = ::fdopen(fd, "r");
        out = outFd >= 0 ? ::fdopen(outFd, "w") : nullptr;
        if (in == nullptr || out == nullptr) {
            if (in)
                std::fclose(in);
            else
                ::close(fd);
            if (out)
                std::fclose(out);
            else if (outFd >= 0)
                ::close(outFd);
            throw std::runtime_error("Brak terminala: nie można otworzyć /dev/tty");
        }
        guard.add([this] {
            std::fclose(in);
            std::fclose(out);
        });
    }

    void defineExtraKeys() {
        int own = kOwnKeyCodes;
        for (const auto& k : kExtraKeys) {
            int code = key_defined(k.sequence);
            if (code == 0) {
                code = k.fixedCode != 0 ? k.fixedCode : own++;
                if (define_key(k.sequence, code) != OK) continue;
            }
            if (code > 0) decoder.bind(code, k.word);
        }
    }

    // --- output

    char32_t glyph(char32_t ch) const {
        if (!utf8) return static_cast<unsigned char>(asciiFallback(ch));
        // Nothing that moves the terminal's cursor or takes two cells may reach it.
        if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return U' ';
        if (::wcwidth(static_cast<wchar_t>(ch)) != 1) return U'?';
        return ch;
    }

    short pairFor(short fg, short bg) {
        auto& slot = pairs[static_cast<std::size_t>(fg * 8 + bg)];
        if (slot != 0) return slot;
        if (nextPair >= colourPairs || nextPair == SHRT_MAX) return 0;  // out of pairs: default colours
        if (init_pair(nextPair, fg, bg) != OK) return 0;
        slot = nextPair++;
        return slot;
    }

    void attributesFor(std::uint8_t attr, attr_t& attrs, short& pair) {
        attrs = A_NORMAL;
        pair = 0;
        if (colours >= 8) {
            CursesColour c = cursesColourFor(attr, colours);
            if (c.bold) attrs |= A_BOLD;
            pair = pairFor(c.foreground, c.background);
        } else {
            // Monochrome: light backgrounds as reverse video, bright text as bold.
            if ((attr & 0x70) != 0) attrs |= A_REVERSE;
            if (attr & 0x08) attrs |= A_BOLD;
        }
    }

    void writeCells(int x, int y, const Cell* cells, int count) {
        std::vector<cchar_t> line(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            wchar_t text[2] = {static_cast<wchar_t>(glyph(cells[i].ch)), L'\0'};
            attr_t attrs;
            short pair;
            attributesFor(cells[i].attr, attrs, pair);
            setcchar(&line[static_cast<std::size_t>(i)], text, attrs, pair, nullptr);
        }
        mvwadd_wchnstr(stdscr, y, x, line.data(), count);
    }

    void showNotice(int columns, int rows) {
        ScreenBuffer notice(columns, rows);
        std::string text = utf8Notice(columns, rows);
        std::u32string line;
        for (std::size_t pos = 0; pos < text.size();) line += text::decodeUtf8(text, pos);
        int y = rows / 2;
        int x = std::max(0, (columns - static_cast<int>(line.size())) / 2);
        for (std::size_t i = 0; i < line.size() && x + static_cast<int>(i) < columns; ++i)
            notice.at(x + static_cast<int>(i), y).ch = line[i];
        for (int row = 0; row < rows; ++row) writeCells(0, row, &notice.at(0, row), columns);
        setCursorShape(0);
    }

    void setCursorShape(int shape) {
        if (shape == cursorShape) return;
        if (curs_set(shape) == ERR && shape == 2) curs_set(1);
        cursorShape = shape;
    }

    void applyCursor() {
        bool inside =
            cursor.x >= 0 && cursor.y >= 0 && cursor.x < previous.width() && cursor.y < previous.height();
        if (cursorVisible && inside) {
            wmove(stdscr, cursor.y, cursor.x);
            setCursorShape(cursorInsert ? 2 : 1);
        } else {
            setCursorShape(0);
        }
    }

    void show(const ScreenBuffer& next) {
        int columns = COLS;
        int rows = LINES;
        shownOnce = true;
        if (columns < next.width() || rows < next.height()) {
            showNotice(columns, rows);
            previous = ScreenBuffer();
        } else {
            if (previous.size() != next.size()) werase(stdscr);
            // Shadows go out in a pass of their own: the library writes row by row, and a box's shadow
            // cut into every row would switch the colours twice a row.
            bool shadows = false;
            for (const auto& run : changedRuns(previous, next)) {
                const Cell* cells = &next.at(run.x, run.y);
                for (int i = 0; i < run.length;) {
                    int j = i;
                    const bool shadow = cells[i].attr == kShadowAttr;
                    while (j < run.length && (cells[j].attr == kShadowAttr) == shadow) ++j;
                    if (shadow)
                        shadows = true;
                    else
                        writeCells(run.x + i, run.y, cells + i, j - i);
                    i = j;
                }
            }
            if (shadows) {
                wnoutrefresh(stdscr);
                doupdate();
                for (const auto& run : changedRuns(previous, next)) {
                    const Cell* cells = &next.at(run.x, run.y);
                    for (int i = 0; i < run.length; ++i)
                        if (cells[i].attr == kShadowAttr) {
                            int j = i;
                            while (j < run.length && cells[j].attr == kShadowAttr) ++j;
                            writeCells(run.x + i, run.y, cells + i, j - i);
                            i = j - 1;
                        }
                }
            }
            previous = next;
            applyCursor();
        }
        wnoutrefresh(stdscr);
        doupdate();
        if (mouseOn && !dragTracking) {
            // After the library's own mouse set-up has reached the terminal, or it would switch this off.
            dragTracking = true;
            writeDirect(kDragTrackingOn);
            guard.add([this] { writeDirect(kDragTrackingOff); });
        }
    }

    // Bytes the library has no call for, written past its output buffer (which is empty after doupdate).
    void writeDirect(std::string_view bytes) const {
        std::fflush(out);
        std::size_t done = 0;
        while (done < bytes.size()) {
            auto n = ::write(fileno(out), bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    void setCursor(Point where, bool visible, bool insert) {
        if (where == cursor && visible == cursorVisible && insert == cursorInsert) return;
        cursor = where;
        cursorVisible = visible;
        cursorInsert = insert;
        if (!shownOnce || previous.width() == 0) return;
        applyCursor();
        wnoutrefresh(stdscr);
        doupdate();
    }

    // --- input

    void pushKeys(const std::vector<std::uint16_t>& words) {
        if (words.empty()) return;
        // A button still held lost its release: the key releases it first, which also ends auto-repeat.
        std::vector<Event> released;
        mouse.keyPressed(released);
        queue.insert(queue.end(), released.begin(), released.end());
        for (auto w : words) queue.push_back(Event::key(w));
    }

    void mouseReport(const MEVENT& me) {
        std::vector<Event> events;
        Point where{me.x, me.y};
        auto now = SteadyClock::now();
        struct Bits {
            mmask_t pressed, released, clicked, doubled, tripled;
            std::uint8_t button;
        };
        const Bits buttons[] = {
            {BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED, BUTTON1_DOUBLE_CLICKED,
             BUTTON1_TRIPLE_CLICKED, mbLeftButton},
            {BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED, BUTTON3_DOUBLE_CLICKED,
             BUTTON3_TRIPLE_CLICKED, mbRightButton},
        };
        for (const auto& b : buttons) {
            if (me.bstate & b.pressed) mouse.report(MouseAction::Press, b.button, where, now, events);
            if (me.bstate & b.clicked) mouse.report(MouseAction::Click, b.button, where, now, events);
            if (me.bstate & (b.doubled | b.tripled))
                mouse.report(MouseAction::DoubleClick, b.button, where, now, events);
        }
        if (me.bstate & REPORT_MOUSE_POSITION) mouse.report(MouseAction::Move, 0, where, now, events);
        for (const auto& b : buttons)
            if (me.bstate & b.released) mouse.report(MouseAction::Release, b.button, where, now, events);
        queue.insert(queue.end(), events.begin(), events.end());
    }

    void handleInput(int rc, wint_t wc) {
        // The size is followed through our own SIGWINCH handler; the KEY_RESIZE the library queues after
        // resizeterm only echoes that and would report the same resize again and again.
        if (rc == KEY_CODE_YES && wc == KEY_RESIZE) return;
        if (rc == KEY_CODE_YES && wc == KEY_MOUSE) {
            if (decoder.pending()) pushKeys(decoder.timedOut());
            MEVENT me{};
            // One KEY_MOUSE can stand for several queued reports when they were read together with other
            // input (a click and the keys after it, met after a send): take every one of them.
            while (getmouse(&me) == OK) mouseReport(me);
            return;
        }
        TermInput input = rc == KEY_CODE_YES ? TermInput::key(static_cast<int>(wc))
                                             : TermInput::character(static_cast<char32_t>(wc));
        pushKeys(decoder.feed(input));
    }

    // One input of the library's wgetch: a key code, or a byte that CharDecoder turns into characters
    // (the library's own character reading drops a bad byte together with what follows it).
    void take(int c) {
        if (c > 0xFF) {
            for (char32_t ch : chars.flush()) handleInput(OK, static_cast<wint_t>(ch));
            handleInput(KEY_CODE_YES, static_cast<wint_t>(c));
            return;
        }
        for (char32_t ch : chars.feed(static_cast<unsigned char>(c)))
            handleInput(OK, static_cast<wint_t>(ch));
    }

    // Reads what the terminal has for us without blocking, except for the short waits that complete an
    // Esc sequence or a character of several bytes: the library's own Esc delay, and ours inside what the
    // library does not know. The library keeps bytes of its own, so reading goes on until it has nothing
    // left.
    void readAvailable() {
        for (int i = 0; i < kMaxBatch; ++i) {
            wtimeout(stdscr, 0);
            int c = wgetch(stdscr);
            if (c == ERR) break;
            take(c);
            while (decoder.pending() || chars.pending()) {
                wtimeout(stdscr, decoder.inUnknownSequence() || chars.pending() ? escDelayMs : 0);
                c = wgetch(stdscr);
                if (c == ERR) {
                    for (char32_t ch : chars.flush()) handleInput(OK, static_cast<wint_t>(ch));
                    if (decoder.pending()) pushKeys(decoder.timedOut());
                    break;
                }
                take(c);
            }
        }
    }

    void resize() {
        winsize ws{};
        if (::ioctl(fileno(out), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
            resizeterm(ws.ws_row, ws.ws_col);
        // The terminal may have reflowed what it showed: paint everything again.
        previous = ScreenBuffer();
        clearok(curscr, TRUE);
    }

    // True when the terminal is gone: a hang-up, or readable with nothing to read (end of input).
    bool inputClosed(short revents) const {
        if (revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
        if (revents & POLLIN) {
            int pending = 0;
            if (::ioctl(fileno(in), FIONREAD, &pending) == 0 && pending == 0) return true;
        }
        return false;
    }

    WaitResult waitEvent(Event& event, int timeoutMs) {
        std::optional<SteadyClock::time_point> deadline;
        if (timeoutMs >= 0) deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (signals->terminateRequested() || terminalGone) return WaitResult::Terminate;
            if (signals->takeResize()) {
                resize();
                return WaitResult::Resized;
            }
            if (!queue.empty()) {
                event = queue.front();
                queue.pop_front();
                return WaitResult::Event;
            }
            readAvailable();
            if (!queue.empty()) continue;

            auto now = SteadyClock::now();
            if (auto repeat = mouse.autoEvent(now)) {
                event = *repeat;
                return WaitResult::Event;
            }
            std::optional<SteadyClock::time_point> wakeAt = deadline;
            if (auto next = mouse.nextAuto(); next && (!wakeAt || *next < *wakeAt)) wakeAt = next;
            if (deadline && now >= *deadline) return WaitResult::Timeout;

            int waitMs = -1;
            if (wakeAt) {
                auto left = std::chrono::ceil<std::chrono::milliseconds>(*wakeAt - now).count();
                waitMs = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
            }
            pollfd fds[2] = {{fileno(in), POLLIN, 0}, {signals->wakeFd(), POLLIN, 0}};
            int n = ::poll(fds, 2, waitMs);
            if (n < 0 && errno != EINTR) {
                terminalGone = true;
                return WaitResult::Terminate;
            }
            if (n > 0) {
                if (fds[1].revents) signals->drain();
                if (fds[0].revents && inputClosed(fds[0].revents)) terminalGone = true;
            }
        }
    }
};

NcursesBackend::NcursesBackend() : impl_(std::make_unique<Impl>()) {}
NcursesBackend::~NcursesBackend() = default;

Point NcursesBackend::size() const {
    return {COLS, LINES};
}
WaitResult NcursesBackend::waitEvent(Event& event, int timeoutMs) {
    return impl_->waitEvent(event, timeoutMs);
}
void NcursesBackend::show(const ScreenBuffer& screen) {
    impl_->show(screen);
}
void NcursesBackend::setCursor(Point where, bool visible, bool insertShape) {
    impl_->setCursor(where, visible, insertShape);
}

int NcursesBackend::endSignal() const {
    if (const int sig = impl_->signals->endSignal()) return sig;
    return impl_->terminalGone ? SIGHUP : 0;
}
}  // namespace tv
