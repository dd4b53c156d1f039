/*
 * Lays out labelled items in columns, draws their marks and moves the selection by mouse and
 * keyboard. Items fill size.y rows downwards before a new column begins, a layout that row,
 * column, findSel and the arrow keys share. What a choice means is left to derived classes through
 * mark, press and movedTo, which are empty defaults here. sel is the current item, enableMask
 * limits where it may go, and value travels through getData and setData as raw bytes.
 */
#include "tv/views/cluster.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "tv/core/keys.h"
#include "tv/views/group.h"

namespace tv {

Cluster::Cluster(const Rect& bounds, std::vector<std::string> labels)
    : View(bounds), strings_(std::move(labels)) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    state |= sfCursorVis;
    eventMask |= evMouseMove;
}

namespace {
// The cluster's palette entries.
constexpr std::uint8_t cpNormal = 1;
constexpr std::uint8_t cpSelected = 2;
constexpr std::uint8_t cpHotLetter = 3;
constexpr std::uint8_t cpSelectedHotLetter = 4;
constexpr std::uint8_t cpUnavailable = 5;
}  // namespace

const Palette& Cluster::getPalette() const {
    static const Palette p{16, 17, 18, 18, 31};
    return p;
}

bool Cluster::mark(int) {
    return false;
}
void Cluster::press(int) {}
void Cluster::movedTo(int) {}

void Cluster::setButtonState(std::uint32_t mask, bool enable) {
    // Bit i stands for item i, so a mask of 0x5 changes items 0 and 2 and leaves the others as
    // they were.
    enableMask = enable ? (enableMask | mask) : (enableMask & ~mask);
    drawView();
}

bool Cluster::buttonState(int item) const {
    if (state & sfDisabled) return false;
    // Items from 32 up have no bit and count as enabled; testing for them first also keeps the
    // shift within the width of the mask.
    return item >= 0 && (item >= 32 || (enableMask >> item) & 1u);
}

int Cluster::row(int item) const {
    return size.y > 0 ? item % size.y : 0;
}

// Each new column starts after the widest label of the one before plus 6 cells; col begins at -6
// to cancel the first step. With two rows and labels 3, 5 and 4 characters long, item 2 starts at
// column 5 + 6 = 11.
int Cluster::column(int item) const {
    if (size.y <= 0 || item < size.y) return 0;
    int width = 0;
    int col = -6;
    for (int i = 0; i <= item; ++i) {
        if (i % size.y == 0) {
            col += width + 6;
            width = 0;
        }
        if (i < count()) width = std::max(width, cstrLen(strings_[static_cast<std::size_t>(i)]));
    }
    return col;
}

// Steps through the top items of the columns until the next one starts right of the point, then
// adds the row. A spot below a short last column gives -1: with 5 items in 3 rows, row 2 of the
// second column would be item 5.
int Cluster::findSel(Point local) const {
    if (!getExtent().contains(local) || size.y <= 0) return -1;
    int i = 0;
    while (i + size.y < count() && local.x >= column(i + size.y)) i += size.y;
    int s = i + local.y;
    return s < count() ? s : -1;
}

void Cluster::drawMultiBox(std::u32string_view icon, int markOffset, char32_t marker) {
    std::uint16_t cNorm = getColor(colorPair(cpNormal, cpHotLetter));
    std::uint16_t cSel = getColor(colorPair(cpSelected, cpSelectedHotLetter));
    std::uint16_t cDis = getColor(colorPair(cpUnavailable, cpUnavailable));
    auto lo = [](std::uint16_t pair) { return static_cast<std::uint8_t>(pair & 0xFF); };
    auto hi = [](std::uint16_t pair) { return static_cast<std::uint8_t>(pair >> 8); };
    for (int y = 0; y < size.y; ++y) {
        DrawBuffer b;
        b.moveChar(0, U' ', lo(cNorm), size.x);
        for (int cur = y; cur < count(); cur += size.y) {
            int col = column(cur);
            if (col >= size.x) break;
            std::uint16_t color = !buttonState(cur)                          ? cDis
                                  : (cur == sel && (state & sfFocused) != 0) ? cSel
                                                                             : cNorm;
            // Fills to the right edge; the next item in the row then paints over its share, so
            // columns must be drawn from left to right.
            b.moveChar(col, U' ', lo(color), size.x - col);
            b.moveGlyphs(col, icon, lo(color));
            if (mark(cur)) b.putChar(col + markOffset, marker);
            b.moveCStr(col + static_cast<int>(icon.size()), strings_[static_cast<std::size_t>(cur)],
                       lo(color), hi(color));
        }
        writeLine(0, y, size.x, 1, b);
    }
    setCursor(column(sel) + markOffset, row(sel));
}

char Cluster::hotKey(const std::string& label) {
    auto p = label.find('~');
    if (p == std::string::npos || p + 1 >= label.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(label[p + 1])));
}

void Cluster::moveSel(int tries, int s) {
    // A search that finds no enabled item stops with tries above the count, and the selection then
    // stays where it was.
    if (tries <= count()) {
        sel = s;
        movedTo(sel);
        drawView();
    }
}

void Cluster::handleEvent(Event& event) {
    View::handleEvent(event);
    // Also protects the wrapping arithmetic below, which needs at least one item.
    if (count() == 0) return;
    if (event.what == evMouseDown) {
        int i = findSel(makeLocal(event.mouse.where));
        if (i >= 0 && buttonState(i)) sel = i;
        drawView();
        // The choice is made where the button is released, so sliding off an item cancels it.
        while (mouseEvent(event, evMouseMove)) {
        }
        if (findSel(makeLocal(event.mouse.where)) == sel && buttonState(sel)) {
            press(sel);
            drawView();
        }
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown) return;
    const int n = count();
    const bool focused = (state & sfFocused) != 0;
    int s = sel;
    int tries = 0;
    switch (event.keyDown.keyCode) {
        case kbUp:
            // Returns without clearing the event, so an unfocused cluster leaves the arrow keys to
            // others.
            if (!focused) return;
            do {
                ++tries;
                if (--s < 0) s = n - 1;
            } while (!(buttonState(s) || tries > n));
            break;
        case kbDown:
            if (!focused) return;
            do {
                ++tries;
                if (++s >= n) s = 0;
            } while (!(buttonState(s) || tries > n));
            break;
        case kbRight:
            if (!focused) return;
            do {
                ++tries;
                s += size.y;
                if (s >= n) {
                    // Past the end the move wraps to the first column, one row lower: with 5 items
                    // in 3 rows, item 4 gives 7, then 8 % 3 = 2. The next line covers a cluster
                    // with fewer items than rows.
                    s = (s + 1) % size.y;
                    if (s >= n) s = 0;
                }
            } while (!(buttonState(s) || tries > n));
            break;
        case kbLeft:
            if (!focused) return;
            do {
                ++tries;
                if (s > 0) {
                    s -= size.y;
                    // The reverse wrap, to the last column one row higher: with 5 items in 3 rows,
                    // item 2 gives -1, then 6 - 1 - 1 = 4. The limit n - 1 applies when the last
                    // column is too short for that row.
                    if (s < 0) s = std::min(n - 1, ((n + size.y - 1) / size.y) * size.y + s - 1);
                } else {
                    s = n - 1;
                }
            } while (!(buttonState(s) || tries > n));
            break;
        default: {
            const std::uint8_t ch = event.keyDown.charCode();
            // An unfocused cluster takes plain letters only after the focused view has had its
            // turn; Alt with the letter is not bound by this.
            const bool plainAllowed = focused || (owner && owner->phase == Phase::postProcess);
            for (int i = 0; i < n; ++i) {
                char c = hotKey(strings_[static_cast<std::size_t>(i)]);
                if (c == 0) continue;
                bool hit = altKeyFor(c) == event.keyDown.keyCode ||
                           (plainAllowed && ch != 0 && std::toupper(ch) == static_cast<unsigned char>(c));
                if (!hit) continue;
                // The focus may be refused, and then the selection must not change. The key is
                // consumed either way, so no other view acts on it.
                if (buttonState(i) && focus()) {
                    sel = i;
                    movedTo(sel);
                    press(sel);
                    drawView();
                }
                clearEvent(event);
                return;
            }
            if (ch == ' ' && focused && buttonState(sel)) {
                press(sel);
                drawView();
                clearEvent(event);
            }
            return;
        }
    }
    moveSel(tries, s);
    clearEvent(event);
}

void Cluster::setState(std::uint16_t aState, bool enable) {
    View::setState(aState, enable);
    // drawMultiBox picks its colours by focus and the disabled state, so a change must be
    // repainted.
    if (aState & (sfSelected | sfFocused | sfDisabled)) drawView();
}

std::size_t Cluster::dataSize() {
    return sizeof(value);
}

void Cluster::getData(void* rec) {
    // Copying bytes lets rec sit at any alignment inside a larger record; it must have room for
    // dataSize() bytes.
    std::memcpy(rec, &value, sizeof(value));
}

void Cluster::setData(const void* rec) {
    std::memcpy(&value, rec, sizeof(value));
    drawView();
}

}  // namespace tv
