/*
 * Shows a value within a range as an indicator between two arrows and turns clicks, drags and keys
 * into new values. Changes of value and range go through setParams, which limits them, redraws the
 * bar and broadcasts to the owner when the value differs. getPos converts a value to a cell, and
 * the end of a drag in handleEvent does the reverse, so their formulas must stay matched.
 */
#include "tv/views/scroll_bar.h"

#include <algorithm>

#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/window.h"

namespace tv {

namespace {
// Arrow towards min, arrow towards max, page area, indicator, page area of a bar without range.
constexpr std::array<char32_t, 5> kVChars = {U'▲', U'▼', U'░', U'■', U'▓'};
constexpr std::array<char32_t, 5> kHChars = {U'◄', U'►', U'░', U'■', U'▓'};
}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
    chars_ = vertical() ? kVChars : kHChars;
    eventMask |= evMouseAuto | evMouseMove;
    // Stays at its window's right (or bottom) edge and spans it when the window changes size.
    growMode = vertical() ? gfGrowLoX | gfGrowHiX | gfGrowHiY : gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

namespace {
// The scroll bar's palette entries.
constexpr std::uint8_t cpPage = 1;
constexpr std::uint8_t cpArrows = 2;
constexpr std::uint8_t cpIndicator = 3;
}  // namespace

const Palette& ScrollBar::getPalette() const {
    static const Palette p{4, 5, 5};
    return p;
}

int ScrollBar::getSize() const {
    // Two arrows and one cell between them are the least the formulas assume.
    return std::max(3, vertical() ? size.y : size.x);
}

// Maps the value to cells 1 to size - 2, rounding to the nearest. With 13 cells and a range of 0
// to 100, value 50 gives (50 * 10 + 50) / 100 + 1 = 6. The product is taken in long long so that a
// large range does not overflow, and an empty range returns early to avoid dividing by zero.
int ScrollBar::getPos() const {
    int r = maxVal - minVal;
    if (r == 0) return 1;
    return static_cast<int>((static_cast<long long>(value - minVal) * (getSize() - 3) + (r >> 1)) / r) + 1;
}

void ScrollBar::draw() {
    // During a drag the indicator shows the mouse position while value is still the old one.
    int pos = dragPos_ >= 0 ? dragPos_ : getPos();
    int s = getSize() - 1;
    DrawBuffer b;
    b.moveChar(0, chars_[0], mapColor(cpArrows), 1);
    if (maxVal == minVal) {
        b.moveChar(1, chars_[4], mapColor(cpPage), s - 1);
    } else {
        b.moveChar(1, chars_[2], mapColor(cpPage), s - 1);
        b.moveChar(pos, chars_[3], mapColor(cpIndicator), 1);
    }
    b.moveChar(s, chars_[1], mapColor(cpArrows), 1);
    writeBuf(0, 0, size.x, size.y, b);
}

// Returns -1 outside the bar. With 13 cells and the indicator at 6, cell 0 is an arrow, 1 to 5 and
// 7 to 11 are page areas and 12 is the other arrow. Vertical codes are the horizontal ones plus 4,
// but sbIndicator is the same for both.
int ScrollBar::getPartCode(Point mouse, int pos) const {
    Rect extent(0, 0, size.x, size.y);
    if (!extent.contains(mouse)) return -1;
    int s = getSize() - 1;
    int mark = vertical() ? mouse.y : mouse.x;
    if (mark == pos && maxVal != minVal) return sbIndicator;
    int part = mark < 1 ? sbLeftArrow : mark < pos ? sbPageLeft : mark < s ? sbPageRight : sbRightArrow;
    return vertical() ? part + 4 : part;
}

// Relies on the numbering of the part codes: bit 1 selects a page step over an arrow step, bit 0
// the direction. Adding 4 for a vertical bar leaves both bits alone.
int ScrollBar::scrollStep(int part) const {
    int step = (part & 2) ? pgStep : arStep;
    return (part & 1) ? step : -step;
}

void ScrollBar::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        message(owner, evBroadcast, cmScrollBarClicked, this);
        int p = getPos();
        int clickPart = getPartCode(makeLocal(event.mouse.where), p);
        if (clickPart < 0) {
            clearEvent(event);
            return;
        }
        if (clickPart != sbIndicator) {
            // Held on an arrow or the page area, the bar keeps stepping with the mouse's auto-repeat.
            do {
                // The part is worked out again on each repeat, so paging stops once the indicator
                // reaches the mouse.
                if (getPartCode(makeLocal(event.mouse.where), getPos()) == clickPart)
                    setValue(value + scrollStep(clickPart));
            } while (mouseEvent(event, evMouseAuto));
        } else {
            int s = getSize() - 1;
            // One extra cell on each side lets the mouse stray a little without leaving the drag.
            // Further out, the indicator returns to the current value's cell, and a release there
            // changes nothing.
            Rect extent(-1, -1, size.x + 1, size.y + 1);
            bool dragging = false;
            do {
                Point mouse = makeLocal(event.mouse.where);
                dragging = extent.contains(mouse);
                int i =
                    dragging ? std::clamp(vertical() ? mouse.y : mouse.x, 1, std::max(1, s - 1)) : getPos();
                if (i != p) {
                    // The indicator follows the mouse; the value changes when the button is released.
                    dragPos_ = i;
                    drawView();
                    p = i;
                }
            } while (mouseEvent(event, evMouseMove));
            // Must be reset before the redraws below, or draw() would go on using the drag
            // position.
            dragPos_ = -1;
            // Reverses getPos. With 13 cells s goes from 12 to 10, and cell 6 in a range of 0 to
            // 100 gives (5 * 100 + 5) / 10 = 50. The s > 2 test prevents a division by zero on a
            // bar of three cells.
            if (dragging && s > 2) {
                s -= 2;
                setValue(
                    static_cast<int>((static_cast<long long>(p - 1) * (maxVal - minVal) + (s >> 1)) / s) +
                    minVal);
            } else {
                drawView();
            }
        }
        clearEvent(event);
    } else if (event.what == evKeyDown && (state & sfVisible)) {
        // Here sbIndicator means that no step was asked for, so i is used as set by the keys that
        // jump to an end.
        int clickPart = sbIndicator;
        int i = value;
        std::uint16_t key = event.keyDown.keyCode;
        if (!vertical()) {
            switch (key) {
                case kbLeft:
                    clickPart = sbLeftArrow;
                    break;
                case kbRight:
                    clickPart = sbRightArrow;
                    break;
                case kbCtrlLeft:
                    clickPart = sbPageLeft;
                    break;
                case kbCtrlRight:
                    clickPart = sbPageRight;
                    break;
                case kbHome:
                    i = minVal;
                    break;
                case kbEnd:
                    i = maxVal;
                    break;
                default:
                    // An unused key returns before clearEvent, which leaves it for other views.
                    return;
            }
        } else {
            switch (key) {
                case kbUp:
                    clickPart = sbUpArrow;
                    break;
                case kbDown:
                    clickPart = sbDownArrow;
                    break;
                case kbPgUp:
                    clickPart = sbPageUp;
                    break;
                case kbPgDn:
                    clickPart = sbPageDown;
                    break;
                case kbCtrlPgUp:
                    i = minVal;
                    break;
                case kbCtrlPgDn:
                    i = maxVal;
                    break;
                default:
                    return;
            }
        }
        clearEvent(event);
        if (clickPart != sbIndicator) i = value + scrollStep(clickPart);
        setValue(i);
    }
}

// The maximum is raised to the minimum first because std::clamp needs ordered bounds. Narrowing 0
// to 100 down to 0 to 50 with value 80 sets 50 and notifies the owner; a change of range alone
// only redraws, and new steps alone do neither.
void ScrollBar::setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    aMax = std::max(aMax, aMin);
    aValue = std::clamp(aValue, aMin, aMax);
    int old = value;
    pgStep = aPgStep;
    arStep = aArStep;
    if (old != aValue || minVal != aMin || maxVal != aMax) {
        value = aValue;
        minVal = aMin;
        maxVal = aMax;
        drawView();
        if (old != aValue) scrollDraw();
    }
}

void ScrollBar::setRange(int aMin, int aMax) {
    setParams(value, aMin, aMax, pgStep, arStep);
}
void ScrollBar::setStep(int aPgStep, int aArStep) {
    setParams(value, minVal, maxVal, aPgStep, aArStep);
}
void ScrollBar::setValue(int aValue) {
    setParams(aValue, minVal, maxVal, pgStep, arStep);
}

void ScrollBar::scrollDraw() {
    // The bar passes itself along so that a receiver can tell which one changed.
    message(owner, evBroadcast, cmScrollBarChanged, this);
}

// The window's standard bars are built here, beside the bar they make.
ScrollBar* Window::standardScrollBar(std::uint16_t aOptions) {
    Rect r = getExtent();
    // The bar lies on the window's edge and leaves the corners free: in a 40 by 20 window the
    // vertical one covers column 39, rows 1 to 18, and the horizontal one row 19, columns 2 to 37.
    if (aOptions & sbVertical)
        r = Rect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1);
    else
        r = Rect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    auto* bar = insert(std::make_unique<ScrollBar>(r));
    // Post-processing lets the bar see keys that the focused view has left unused.
    if (aOptions & sbHandleKeyboard) bar->options |= ofPostProcess;
    return bar;
}

}  // namespace tv
