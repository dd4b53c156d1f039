#include "tv/platform/headless/headless_backend.h"

#include "text/cp852.h"
#include "tv/core/keys.h"

namespace tv {

HeadlessBackend::HeadlessBackend(Point size) : size_(size) {
    screen_.resize(size.x, size.y);
}

WaitResult HeadlessBackend::waitEvent(Event& event, int timeoutMs) {
    // Looking for input without waiting is no sign that the program has become idle.
    if (queue_.empty() && timeoutMs == 0) return WaitResult::Timeout;
    if (queue_.empty() && idleHook_) idleHook_();
    if (queue_.empty()) {
        // A terminal that runs out of input and ends the program has hung up.
        if (idleResult_ == WaitResult::Terminate) endSignal_ = SIGHUP;
        return idleResult_;
    }
    Input in = queue_.front();
    queue_.pop_front();
    switch (in.kind) {
        case WaitResult::Event:
            event = in.event;
            break;
        case WaitResult::Resized:
            size_ = in.newSize;
            screen_.resize(size_.x, size_.y);
            break;
        case WaitResult::Terminate:
            endSignal_ = in.signal;
            break;
        default:
            break;
    }
    return in.kind;
}

void HeadlessBackend::show(const ScreenBuffer& screen) {
    // The copy brings the buffer's own width and height along, and the readers check their bounds
    // against those, not against size_.
    screen_ = screen;
    ++shows_;
}

void HeadlessBackend::setCursor(Point where, bool visible, bool insertShape) {
    cursor_ = where;
    cursorVisible_ = visible;
    cursorInsert_ = insertShape;
}

void HeadlessBackend::pushEvent(const Event& event) {
    queue_.push_back(Input{WaitResult::Event, event, {}});
}

void HeadlessBackend::pushKey(std::uint16_t keyCode) {
    pushEvent(Event::key(keyCode));
}

void HeadlessBackend::pushKeys(std::initializer_list<std::uint16_t> keyCodes) {
    for (std::uint16_t k : keyCodes) pushKey(k);
}

void HeadlessBackend::pushCp852Text(std::string_view cp852) {
    for (char c : cp852) {
        // char may be signed; without this cast a byte from 0x80 up would be sign-extended and
        // fill the scan code half of the key word with ones.
        const auto byte = static_cast<std::uint8_t>(c);
        const std::uint8_t scan = byte < 0x80 ? scanCodeOf(c) : 0;
        pushKey(static_cast<std::uint16_t>((scan << 8) | byte));
    }
}

void HeadlessBackend::pushText(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t ch = text::decodeUtf8(utf8, pos);
        int byte = text::unicodeToCp852(ch);
        if (ch < 0x20) continue;
        if (const char standIn = text::asciiStandIn(ch); byte < 0 && standIn != 0)
            byte = static_cast<unsigned char>(standIn);
        if (byte < 0)
            pushKey(kbUnknownChar);
        else
            pushCp852Text(std::string(1, static_cast<char>(byte)));
    }
}

void HeadlessBackend::press(Point where, std::uint8_t buttons) {
    pushEvent(Event::mouseEvent(evMouseDown, where, buttons));
}

void HeadlessBackend::moveMouse(Point where, std::uint8_t buttons) {
    pushEvent(Event::mouseEvent(evMouseMove, where, buttons));
}

void HeadlessBackend::autoRepeat(Point where, std::uint8_t buttons) {
    pushEvent(Event::mouseEvent(evMouseAuto, where, buttons));
}

void HeadlessBackend::release(Point where, std::uint8_t buttons) {
    pushEvent(Event::mouseEvent(evMouseUp, where, buttons));
}

void HeadlessBackend::click(int x, int y) {
    press({x, y});
    release({x, y});
}

// Four events in all: an ordinary press and release, then a press flagged as double and its
// release.
void HeadlessBackend::doubleClick(int x, int y) {
    click(x, y);
    pushEvent(Event::mouseEvent(evMouseDown, {x, y}, mbLeftButton, true));
    release({x, y});
}

void HeadlessBackend::pushResize(Point newSize) {
    queue_.push_back(Input{WaitResult::Resized, {}, newSize});
}

void HeadlessBackend::pushTerminate(int signal) {
    queue_.push_back(Input{WaitResult::Terminate, {}, {}, signal});
}

std::string HeadlessBackend::textAt(int x, int y, int width) const {
    std::string out;
    for (int i = x; i < x + width; ++i) {
        // Cells off the screen are skipped, not padded, so the result can be shorter than width:
        // from x = 78 with width 5 on an 80-column screen it holds two characters.
        if (i < 0 || i >= screen_.width() || y < 0 || y >= screen_.height()) continue;
        out += text::encodeUtf8(screen_.at(i, y).ch);
    }
    return out;
}

std::string HeadlessBackend::rowText(int y) const {
    return textAt(0, y, screen_.width());
}

std::string HeadlessBackend::text(const Rect& area) const {
    std::string out;
    for (int y = area.a.y; y < area.b.y; ++y) {
        // The separator goes before each row but the first, so the text has no trailing newline; a
        // row off the screen still leaves an empty line.
        if (y > area.a.y) out += '\n';
        out += textAt(area.a.x, y, area.width());
    }
    return out;
}

char32_t HeadlessBackend::charAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= screen_.width() || y >= screen_.height()) return 0;
    return screen_.at(x, y).ch;
}

std::uint8_t HeadlessBackend::attr(int x, int y) const {
    if (x < 0 || y < 0 || x >= screen_.width() || y >= screen_.height()) return 0;
    return screen_.at(x, y).attr;
}

Point HeadlessBackend::find(std::string_view utf8) const {
    for (int y = 0; y < screen_.height(); ++y) {
        const std::string row = rowText(y);
        const auto at = row.find(utf8);
        // The search is by bytes within one row, so text running over a row's end is not found.
        // The byte offset must then be turned into a column: in "│OK" the match for "OK" is at
        // byte 3 but in column 1.
        if (at == std::string::npos) continue;
        // Column = characters before the match.
        int col = 0;
        std::size_t pos = 0;
        while (pos < at) {
            text::decodeUtf8(row, pos);
            ++col;
        }
        return {col, y};
    }
    return {-1, -1};
}

}  // namespace tv
