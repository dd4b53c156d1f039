// A tiny program on the real terminal backend, driven by the platform tests through tmux and a pty:
// it draws a fixed screen and reports the last key word and mouse event it received.
//   F8 ends it normally, F9 crashes it (abort), a terminating signal ends the wait.
//   With DYZURY_DEMO_SYNC_FD set, it writes "shown N" to that descriptor after every screen and
//   "key XXXX" for every key word, "end <reason>" when it leaves, so a test knows when the terminal has the
//   bytes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "text/cp852.h"
#include "tv/core/keys.h"
#include "tv/platform/ncurses/ncurses_backend.h"

namespace {

using namespace text::literals;

// The buffer keeps this size when the terminal is resized; only the size printed on the screen
// changes.
constexpr int kWidth = 80;
constexpr int kHeight = 25;

// A negative value means that no reports are wanted, and sync() then returns at once.
int gSyncFd = -1;

// Sends the text and its newline in one write, so a reader can split the stream at line ends. The
// result of the write is ignored.
void sync(const std::string& line) {
    if (gSyncFd < 0) return;
    std::string text = line + "\n";
    [[maybe_unused]] auto n = ::write(gSyncFd, text.data(), text.size());
}

// Clips at the right edge only; the starting column and the row must lie inside the buffer.
void put(tv::ScreenBuffer& s, int x, int y, std::u32string_view text, std::uint8_t attr) {
    for (char32_t ch : text) {
        if (x >= s.width()) break;
        s.at(x++, y) = {ch, attr};
    }
}

// Each byte becomes one cell with the same code, so this suits plain ASCII; other text goes
// through put() or putCp852().
void putAscii(tv::ScreenBuffer& s, int x, int y, const std::string& text, std::uint8_t attr) {
    for (char ch : text) {
        if (x >= s.width()) break;
        s.at(x++, y) = {static_cast<char32_t>(static_cast<unsigned char>(ch)), attr};
    }
}

// One byte fills one cell. There is no clipping here, so the text must fit between x and the right
// edge.
void putCp852(tv::ScreenBuffer& s, int x, int y, std::string_view cp852, std::uint8_t attr) {
    for (char ch : cp852) s.at(x++, y) = {text::cp852ToUnicode(static_cast<std::uint8_t>(ch)), attr};
}

void padLine(tv::ScreenBuffer& s, int y, int from, int to, std::uint8_t attr) {
    for (int x = from; x < to; ++x) s.at(x, y) = {U' ', attr};
}

// Paints from back to front: pattern, bars, box, then the frame over the box. The frame steps set
// only the character and so keep the colour that padLine() gave the cell.
void drawFixed(tv::ScreenBuffer& s) {
    for (int y = 1; y < kHeight - 1; ++y)
        for (int x = 0; x < kWidth; ++x) s.at(x, y) = {U'░', 0x17};
    padLine(s, 0, 0, kWidth, 0x70);
    putCp852(s, 2, 0, "Dyżur  Wysyłanie  Apteki  Okna  Pomoc"_cp, 0x70);
    s.at(2, 0).attr = 0x74;
    padLine(s, kHeight - 1, 0, kWidth, 0x70);
    putAscii(s, 1, kHeight - 1, "F8 Koniec  F9 Awaria", 0x70);

    const int left = 4, top = 3, right = 64, bottom = 12;
    // right is the last column of the box, while padLine() stops before its end, hence the + 1.
    for (int y = top; y <= bottom; ++y) padLine(s, y, left, right + 1, 0x1F);
    for (int x = left + 1; x < right; ++x) {
        s.at(x, top).ch = U'═';
        s.at(x, bottom).ch = U'═';
    }
    for (int y = top + 1; y < bottom; ++y) {
        s.at(left, y).ch = U'║';
        s.at(right, y).ch = U'║';
    }
    s.at(left, top).ch = U'╔';
    s.at(right, top).ch = U'╗';
    s.at(left, bottom).ch = U'╚';
    s.at(right, bottom).ch = U'╝';
    put(s, 30, top, U" DEMO ", 0x1F);
    // This is row 8, which run() leaves alone; it rewrites rows 5, 6, 7 and 9 on each pass.
    putCp852(s, left + 2, top + 5, "Polskie: ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"_cp, 0x1E);
}

// Pads to four digits, so 0x1E61 gives "1E61" and 0xD gives "000D". The buffer has ample room for
// a 16-bit key word.
std::string hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", v);
    return buf;
}

const char* kindName(std::uint16_t what) {
    switch (what) {
        case tv::evMouseDown:
            return "down";
        case tv::evMouseUp:
            return "up";
        case tv::evMouseMove:
            return "move";
        case tv::evMouseAuto:
            return "auto";
        default:
            return "?";
    }
}

// Each pass redraws the status rows, shows the screen, reports it and waits. A key or mouse event
// only changes a text, which appears on the next pass, so its own report comes before the "shown"
// line of the screen that displays it.
int run() {
    tv::NcursesBackend backend;
    tv::ScreenBuffer screen(kWidth, kHeight);
    drawFixed(screen);
    int keys = 0, mice = 0, shown = 0;
    std::string keyLine = "Klawisz: -", mouseLine = "Mysz: -";
    for (;;) {
        tv::Point size = backend.size();
        // Blanks the inside of the frame first, or a shorter text would leave the end of the
        // longer one before it.
        padLine(screen, 5, 6, 63, 0x1F);
        putAscii(screen, 6, 5, keyLine, 0x1F);
        padLine(screen, 6, 6, 63, 0x1F);
        putAscii(screen, 6, 6, mouseLine, 0x1F);
        padLine(screen, 7, 6, 63, 0x1F);
        putAscii(screen, 6, 7, "Rozmiar: " + std::to_string(size.x) + "x" + std::to_string(size.y), 0x1F);
        padLine(screen, 9, 6, 63, 0x1F);
        putAscii(screen, 6, 9, "PID: " + std::to_string(::getpid()), 0x1F);
        // The cursor goes right after the key text. Its length in bytes equals its width in cells
        // because it is plain ASCII.
        backend.setCursor({6 + static_cast<int>(keyLine.size()), 5}, true, false);
        backend.show(screen);
        sync("shown " + std::to_string(++shown));

        tv::Event ev;
        switch (backend.waitEvent(ev, -1)) {
            case tv::WaitResult::Terminate:
                sync("end terminate");
                return 0;
            case tv::WaitResult::Resized:
            case tv::WaitResult::Timeout:
            case tv::WaitResult::InputExhausted:
                continue;
            case tv::WaitResult::Event:
                // Leaves only the switch, so the event is handled below. The continue above starts
                // the next pass of the loop and so counts another "shown".
                break;
        }
        if (ev.what == tv::evKeyDown) {
            if (ev.keyDown.keyCode == tv::kbF8) {
                sync("end normal");
                return 0;
            }
            // abort() does not unwind the stack, so the destructor of backend does not run here,
            // unlike on the return paths.
            if (ev.keyDown.keyCode == tv::kbF9) std::abort();
            sync("key " + hex4(ev.keyDown.keyCode));
            keyLine = "Klawisz: 0x" + hex4(ev.keyDown.keyCode) + " #" + std::to_string(++keys);
        } else if (ev.what & tv::evMouse) {
            mouseLine = std::string("Mysz: ") + kindName(ev.what) + " " + std::to_string(ev.mouse.where.x) +
                        "," + std::to_string(ev.mouse.where.y) + " b" + std::to_string(ev.mouse.buttons) +
                        (ev.mouse.doubleClick ? " double" : "") + " #" + std::to_string(++mice);
            sync(mouseLine);
        }
    }
}

}  // namespace

int main() {
    // Set before run(), whose first pass already reports "shown 1".
    if (const char* fd = std::getenv("DYZURY_DEMO_SYNC_FD")) gSyncFd = std::atoi(fd);
    try {
        return run();
    } catch (const std::exception& e) {
        // By now run() has been unwound and its backend, if it was ever built, destroyed, so the
        // message is not written over a running screen.
        std::fprintf(stderr, "backend_demo: %s\n", e.what());
        return 2;
    }
}
