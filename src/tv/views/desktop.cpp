/*
 * Fills the area behind the windows with one character and lets commands cycle the selection
 * through the windows. The constructor inserts the background before anything else, so it starts
 * at the bottom of the order, and both resizing and cycling pass over it. An event goes to the
 * subviews first; cmNext or cmPrev acts here if none of them has cleared it.
 */
#include "tv/views/desktop.h"

#include <algorithm>

#include "tv/core/commands.h"

namespace tv {

Background::Background(const Rect& bounds, char32_t aPattern) : View(bounds), pattern(aPattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

const Palette& Background::getPalette() const {
    static const Palette p{1};
    return p;
}

void Background::draw() {
    DrawBuffer b(size.x);
    b.moveChar(0, pattern, static_cast<std::uint8_t>(getColor(1)), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    background = insert(std::make_unique<Background>(getExtent(), kDesktopPattern));
}

void Desktop::handleEvent(Event& event) {
    Group::handleEvent(event);
    if (event.what != evCommand) return;
    if (event.message.command == cmNext) {
        selectNextWindow();
        clearEvent(event);
    } else if (event.message.command == cmPrev) {
        selectPrevWindow();
        clearEvent(event);
    }
}

void Desktop::changeBounds(const Rect& bounds) {
    Group::changeBounds(bounds);
    for (View* v : subviews()) {
        if (v == background) continue;
        Rect r = v->getBounds();
        // Shifts left by the overhang, but not past column 0. On 80 columns a window at 10 to 90
        // gets -10 and fits; one at 5 to 90 is too wide, gets -5 and still overhangs on the right.
        const int dx = std::max(std::min(0, size.x - r.b.x), -r.a.x);
        const int dy = std::max(std::min(0, size.y - r.b.y), -r.a.y);
        if (dx == 0 && dy == 0) continue;
        r.move(dx, dy);
        v->changeBounds(r);
    }
}

void Desktop::selectNextWindow() {
    // The current view may refuse to give up the focus, and then the selection stays.
    if (!valid(cmReleasedFocus)) return;
    if (current && (current->options & ofTopSelect)) {
        // The selected window is on top; taking the bottom-most one brings every window round in turn.
        for (View* v : subviews()) {
            if (v != current && v != background && (v->state & sfVisible) && (v->options & ofSelectable) &&
                !(v->state & sfDisabled)) {
                v->select();
                return;
            }
        }
        return;
    }
    selectNext();
}

void Desktop::selectPrevWindow() {
    if (!valid(cmReleasedFocus)) return;
    if (current && (current->options & ofTopSelect)) {
        // Sending the selected window to the bottom uncovers the one selected before it.
        current->putInFrontOf(background);
        return;
    }
    selectPrevious();
}

}  // namespace tv
