/*
 * Draws a window's border and turns mouse presses on it into commands or drags. draw() builds the
 * top line in layers, border first, then title, number and marks, so later pieces overwrite
 * earlier ones. handleEvent tests the mark columns that draw() uses, puts in cmClose or cmZoom,
 * and gives other presses on the top line or the bottom right corner to dragWindow. Title, flags
 * and number are read from the owner when needed; under an owner that is no Window the frame is a
 * plain border that starts no action.
 */
#include "tv/views/frame.h"

#include <algorithm>
#include <string>

#include "tv/core/commands.h"
#include "tv/views/group.h"
#include "tv/views/window.h"

namespace tv {

namespace {

struct LineSet {
    char32_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr LineSet kDouble{U'╔', U'╗', U'╚', U'╝', U'═', U'║'};
constexpr LineSet kSingle{U'┌', U'┐', U'└', U'┘', U'─', U'│'};

constexpr char32_t kCloseGlyph = U'■';
constexpr char32_t kZoomGlyph = U'↑';
constexpr char32_t kUnzoomGlyph = U'↕';

// Which mark of the top line a column falls on.
bool onMark(int x, int markX) {
    // A mark is three cells wide: with markX 2, columns 2 to 4 hit and 5 does not.
    return x >= markX && x < markX + 3;
}

}  // namespace

Frame::Frame(const Rect& bounds) : View(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

namespace {
// The frame's palette entries.
constexpr std::uint8_t cpPassiveFrame = 1;
constexpr std::uint8_t cpPassiveTitle = 2;
constexpr std::uint8_t cpActiveFrame = 3;
constexpr std::uint8_t cpActiveTitle = 4;
constexpr std::uint8_t cpIcons = 5;
}  // namespace

const Palette& Frame::getPalette() const {
    // Both passive entries map to the owner's entry 1, both active ones to 2 and the icons to 3,
    // so a title has the colour of its border.
    static const Palette p{1, 1, 2, 2, 3};
    return p;
}

void Frame::setState(std::uint16_t aState, bool enable) {
    View::setState(aState, enable);
    // These two flags choose the line style and the marks, so a change needs a repaint.
    if (aState & (sfActive | sfDragging)) drawView();
}

void Frame::draw() {
    auto* window = dynamic_cast<Window*>(owner);
    const bool active = state & sfActive;
    const bool dragging = state & sfDragging;
    const LineSet& lines = active && !dragging ? kDouble : kSingle;
    const std::uint16_t cFrame = active ? getColor(colorPair(cpActiveFrame, cpIcons))
                                        : getColor(colorPair(cpPassiveFrame, cpPassiveFrame));
    const std::uint16_t cTitle = getColor(active ? cpActiveTitle : cpPassiveTitle);
    // The low byte of the pair colours the lines, the high byte the glyphs inside the marks.
    const auto frameAttr = static_cast<std::uint8_t>(cFrame & 0xFF);
    const auto iconAttr = static_cast<std::uint8_t>(cFrame >> 8);
    const int w = size.x;
    if (w <= 0 || size.y <= 0) return;

    DrawBuffer b(w);
    b.moveChar(0, lines.horizontal, frameAttr, w);
    b.putChar(0, lines.topLeft);
    b.putChar(w - 1, lines.topRight);
    if (window) {
        const std::uint8_t flags = window->flags;
        int room = w - 10;
        if (flags & (wfClose | wfZoom)) room -= 6;
        std::string title = window->getTitle(std::max(room, 0));
        if (!title.empty() && room > 0) {
            int len = std::min(static_cast<int>(title.size()), room);
            // The 2 is for the space on either side of the title. With w 40 and a close mark, room
            // is 24; a 10-byte title gives at 14, text in columns 15 to 24 and the closing space
            // in 25.
            int at = (w - len - 2) / 2;
            b.moveChar(at, U' ', static_cast<std::uint8_t>(cTitle & 0xFF), 1);
            b.moveStr(at + 1, std::string_view(title).substr(0, static_cast<std::size_t>(len)),
                      static_cast<std::uint8_t>(cTitle & 0xFF));
            b.moveChar(at + 1 + len, U' ', static_cast<std::uint8_t>(cTitle & 0xFF), 1);
        }
        int numberEnd = w - 3;
        // The last digit stands left of the zoom mark: for w 40 the mark takes 35 to 37, so number
        // 12 fills 33 and 34. Dragging is not tested, so the number keeps its place when the marks
        // vanish.
        if (active && (flags & wfZoom)) numberEnd = zoomMarkX() - 1;
        if (window->number != wnNoNumber && window->number > 0) {
            std::string digits = std::to_string(window->number);
            int at = numberEnd - static_cast<int>(digits.size()) + 1;
            b.moveStr(at, digits, frameAttr);
        }
        if (active && !dragging) {
            if (flags & wfClose) {
                b.moveGlyphs(kCloseMarkX, U"[ ]", frameAttr);
                b.moveChar(kCloseMarkX + 1, kCloseGlyph, iconAttr, 1);
            }
            if (flags & wfZoom) {
                Point min, max;
                window->sizeLimits(min, max);
                b.moveGlyphs(zoomMarkX(), U"[ ]", frameAttr);
                // The glyph follows from the size alone: a window at its maximum shows the unzoom
                // arrow however it got there.
                b.moveChar(zoomMarkX() + 1, window->size == max ? kUnzoomGlyph : kZoomGlyph, iconAttr, 1);
            }
        }
    }
    writeLine(0, 0, w, 1, b);

    DrawBuffer middle(w);
    middle.moveChar(0, U' ', frameAttr, w);
    middle.putChar(0, lines.vertical);
    middle.putChar(w - 1, lines.vertical);
    // One buffer serves all the rows between top and bottom; a frame of two rows or fewer has
    // none.
    if (size.y > 2) writeLine(0, 1, w, size.y - 2, middle);

    if (size.y > 1) {
        DrawBuffer bottom(w);
        bottom.moveChar(0, lines.horizontal, frameAttr, w);
        bottom.putChar(0, lines.bottomLeft);
        bottom.putChar(w - 1, lines.bottomRight);
        writeLine(0, size.y - 1, w, 1, bottom);
    }
}

void Frame::handleEvent(Event& event) {
    View::handleEvent(event);
    auto* window = dynamic_cast<Window*>(owner);
    if (event.what != evMouseDown || !window) return;
    const Point m = makeLocal(event.mouse.where);
    const bool active = state & sfActive;
    if (m.y == 0) {
        const bool onClose = active && (window->flags & wfClose) && onMark(m.x, kCloseMarkX);
        const bool onZoom = active && (window->flags & wfZoom) && onMark(m.x, zoomMarkX());
        if (onClose || onZoom) {
            const int markX = onClose ? kCloseMarkX : zoomMarkX();
            // Takes in moves and repeats until the button is released. The command is sent only if
            // that happens on the same mark, so sliding off it cancels the press.
            while (mouseEvent(event, evMouseMove | evMouseAuto)) {
            }
            const Point up = makeLocal(event.mouse.where);
            if (event.what == evMouseUp && up.y == 0 && onMark(up.x, markX)) {
                Event command = Event::command(evCommand, onClose ? cmClose : cmZoom, window);
                putEvent(command);
            }
            clearEvent(event);
            return;
        }
        // Unlike the marks, this works in a passive window too.
        if (event.mouse.doubleClick && (window->flags & wfZoom)) {
            putEvent(Event::command(evCommand, cmZoom, window));
            clearEvent(event);
            return;
        }
        if (window->flags & wfMove) {
            dragWindow(event, dmDragMove);
            clearEvent(event);
        }
    } else if (active && m.y == size.y - 1 && m.x >= size.x - 2 && (window->flags & wfGrow)) {
        // The grow corner is the last two columns of the bottom line, 38 and 39 for a width of 40.
        dragWindow(event, dmDragGrow);
        clearEvent(event);
    }
}

// Moves or resizes the owner until the button is released. Each step is worked out from the
// starting bounds and mouse position, so a step that was clamped leaves no drift in the next one.
void Frame::dragWindow(Event& event, std::uint8_t mode) {
    View* window = owner;
    Group* desk = window->owner;
    if (!desk) return;
    // Kept unconverted, because the frame's local origin moves along with the window.
    const Point start = event.mouse.where;
    const Rect startBounds = window->getBounds();
    window->setState(sfDragging, true);
    while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        const Point d = event.mouse.where - start;
        Rect r = startBounds;
        if (mode == dmDragMove) {
            r.move(d.x, d.y);
            // The top line stays reachable so the window can be dragged back.
            const int dy = std::clamp(r.a.y, 0, std::max(0, desk->size.y - 1)) - r.a.y;
            // Two columns of the window stay on the desktop at either side: with width 20 on 80
            // columns, a.x runs from -18 to 78.
            const int dx = std::clamp(r.a.x, 2 - r.width(), std::max(0, desk->size.x - 2)) - r.a.x;
            r.move(dx, dy);
        } else {
            r.b = r.b + d;
        }
        window->locate(r);
    }
    // Brings back the double lines and the marks of an active window.
    window->setState(sfDragging, false);
}

}  // namespace tv
