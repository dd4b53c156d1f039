/*
 * Keeps a focused item number in step with keys, mouse and scroll bars, and draws the window of
 * items around it. Items fill a column downwards before the next column starts, and topItem is the
 * one in the upper left cell. Keys and the mouse compute a wanted item; moveFocus clamps it, and
 * focusItem then scrolls, moves the vertical bar and redraws. The bar's own changes come back as
 * broadcasts and join the same path at focusItemNum. Either bar may be null.
 */
#include "tv/views/list_viewer.h"

#include <algorithm>
#include <optional>

#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/group.h"
#include "tv/views/scroll_bar.h"

namespace tv {

namespace {
// While the mouse is held above or below a one-column list, it scrolls one row per this many repeats.
constexpr int kMouseAutosToSkip = 4;
}  // namespace

ListViewer::ListViewer(const Rect& bounds, int aNumCols, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar)
    : View(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar), numCols(std::max(1, aNumCols)) {
    options |= ofFirstClick | ofSelectable;
    eventMask |= evBroadcast | evMouseAuto | evMouseMove;
    // With one column a page is one row short of the view, so a row of the old page stays in
    // sight; with more, a page is the full window and an arrow step is one column.
    if (vScrollBar) {
        if (numCols == 1)
            vScrollBar->setStep(size.y - 1, 1);
        else
            vScrollBar->setStep(size.y * numCols, size.y);
    }
    if (hScrollBar) hScrollBar->setStep(size.x / numCols, 1);
}

namespace {
// The list viewer's palette entries.
constexpr std::uint8_t cpActive = 1;
constexpr std::uint8_t cpInactive = 2;
constexpr std::uint8_t cpFocused = 3;
constexpr std::uint8_t cpSelected = 4;
constexpr std::uint8_t cpDivider = 5;
}  // namespace

const Palette& ListViewer::getPalette() const {
    // active normal, inactive normal, focused, selected, divider
    static const Palette p{26, 26, 27, 28, 29};
    return p;
}

std::string ListViewer::getText(int, int) {
    return {};
}

bool ListViewer::isSelected(int item) {
    return item == focused;
}

void ListViewer::selectItem(int) {
    message(owner, evBroadcast, cmListItemSelected, this);
}

void ListViewer::focusItem(int item) {
    focused = item;
    if (item < topItem) {
        topItem = numCols == 1 ? item : item - item % size.y;
    } else if (item >= topItem + size.y * numCols) {
        topItem = numCols == 1 ? item - size.y + 1 : item - item % size.y - size.y * (numCols - 1);
    }
    // The bar's change comes back as cmScrollBarChanged; focused already matches it, so it ends there.
    if (vScrollBar) vScrollBar->setValue(item);
    drawView();
}

void ListViewer::focusItemNum(int item) {
    if (item < 0)
        item = 0;
    else if (item >= range && range > 0)
        item = range - 1;
    if (range != 0) focusItem(item);
}

void ListViewer::moveFocus(int item) {
    // Besides having nothing to focus, an empty list would give std::clamp an upper bound below
    // the lower one, which is undefined.
    if (range == 0) return;
    item = std::clamp(item, 0, range - 1);
    if (item != focused) focusItemNum(item);
}

void ListViewer::setRange(int aRange) {
    range = std::max(0, aRange);
    // A shrinking list pulls the focus to its last row: with focused 8 and a new range of 5 it
    // becomes 4. It is set directly, without a call to focusItem.
    if (focused >= range) focused = std::max(0, range - 1);
    if (topItem > focused) topItem = focused;
    if (vScrollBar) vScrollBar->setParams(focused, 0, range - 1, vScrollBar->pgStep, vScrollBar->arStep);
    drawView();
}

void ListViewer::draw() {
    const bool active = getState(sfSelected | sfActive);
    const std::uint8_t normalColor = mapColor(active ? cpActive : cpInactive);
    const std::uint8_t focusedColor = mapColor(cpFocused);
    const std::uint8_t selectedColor = mapColor(cpSelected);
    const std::uint8_t dividerColor = mapColor(cpDivider);
    const int indent = hScrollBar ? hScrollBar->value : 0;
    const int width = colWidth();
    for (int i = 0; i < size.y; ++i) {
        DrawBuffer b;
        for (int j = 0; j < numCols; ++j) {
            int item = j * size.y + i + topItem;
            int curCol = j * width;
            std::uint8_t color = normalColor;
            // An inactive list draws no focus bar; its focused row then takes the selected colour
            // through the default isSelected.
            if (active && focused == item && range > 0) {
                color = focusedColor;
                setCursor(curCol + 1, i);
            } else if (item < range && isSelected(item)) {
                color = selectedColor;
            }
            b.moveChar(curCol, U' ', color, width);
            if (item < range) {
                // The indent is cut off the front afterwards, so that much more text is requested.
                // Text no longer than the indent leaves the cell blank.
                std::string text = getText(item, width + indent);
                if (static_cast<int>(text.size()) > indent)
                    b.moveStr(curCol + 1, std::string_view(text).substr(static_cast<std::size_t>(indent)),
                              color, width - 1);
            }
            // With one column this falls outside the view: size.x 20 makes the width 21, and the
            // divider goes to column 20, past the cells written below.
            b.moveChar(curCol + width - 1, U'│', dividerColor, 1);
        }
        writeLine(0, i, size.x, 1, b);
    }
}

// Matches the numbering in draw: with size.y 10, row 3 of the second column is topItem + 13. The
// result may lie beyond range.
int ListViewer::itemAt(Point local) const {
    return local.y + size.y * (local.x / colWidth()) + topItem;
}

void ListViewer::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown)
        handleMouseDown(event);
    else if (event.what == evKeyDown)
        handleKey(event);
    else if (event.what == evBroadcast && (options & ofSelectable))
        handleBroadcast(event);
}

void ListViewer::handleMouseDown(Event& event) {
    int newItem = focused;
    if (mouseInView(event.mouse.where)) newItem = itemAt(makeLocal(event.mouse.where));
    // Saved now because mouseEvent overwrites the event.
    const bool doubleClick = event.mouse.doubleClick;
    int autos = 0;
    // Dragging moves the focus along; held outside the list, it scrolls at every few auto-repeats.
    for (;;) {
        moveFocus(newItem);
        if (doubleClick || !mouseEvent(event, evMouseMove | evMouseAuto)) break;
        if (mouseInView(event.mouse.where)) {
            newItem = itemAt(makeLocal(event.mouse.where));
        } else if (event.what == evMouseAuto && ++autos == kMouseAutosToSkip) {
            autos = 0;
            if (const std::optional<int> next = itemTowards(makeLocal(event.mouse.where))) newItem = *next;
        }
    }
    // moveFocus has clamped the focus, so newItem itself is tested: a double click on the blank
    // rows after the last item chooses nothing.
    if (doubleClick && range > 0 && newItem >= 0 && newItem < range) selectItem(focused);
    clearEvent(event);
}

std::optional<int> ListViewer::itemTowards(Point mouse) const {
    if (numCols == 1) {
        if (mouse.y < 0) return focused - 1;
        if (mouse.y >= size.y) return focused + 1;
        return std::nullopt;
    }
    // Sideways is tested first, so past a corner the focus moves by columns. moveFocus brings
    // results outside the list back in.
    if (mouse.x < 0) return focused - size.y;
    if (mouse.x >= size.x) return focused + size.y;
    // Above or below a column: along it, but not over into the next column.
    if (mouse.y < 0) return focused % size.y != 0 ? focused - 1 : focused;
    if (mouse.y >= size.y) return (focused + 1) % size.y != 0 ? focused + 1 : focused;
    return std::nullopt;
}

void ListViewer::handleKey(Event& event) {
    int newItem = focused;
    const std::uint16_t key = event.keyDown.keyCode;
    if (event.keyDown.charCode() == ' ' && focused < range) {
        selectItem(focused);
        clearEvent(event);
        return;
    }
    switch (key) {
        case kbUp:
            newItem = focused - 1;
            break;
        case kbDown:
            newItem = focused + 1;
            break;
        case kbRight:
            // The event is left uncleared here, so the key stays available to other views.
            if (numCols == 1) return;
            newItem = focused + size.y;
            break;
        case kbLeft:
            if (numCols == 1) return;
            newItem = focused - size.y;
            break;
        case kbPgDn:
            newItem = focused + size.y * numCols;
            break;
        case kbPgUp:
            newItem = focused - size.y * numCols;
            break;
        case kbHome:
            newItem = topItem;
            break;
        case kbEnd:
            newItem = topItem + size.y * numCols - 1;
            break;
        case kbCtrlPgDn:
            newItem = range - 1;
            break;
        case kbCtrlPgUp:
            newItem = 0;
            break;
        default:
            return;
    }
    moveFocus(newItem);
    clearEvent(event);
}

void ListViewer::handleBroadcast(Event& event) {
    void* info = event.message.infoPtr;
    // The null test is needed because a missing bar is null too and would match a broadcast that
    // carries no pointer.
    const bool ours = info != nullptr && (info == hScrollBar || info == vScrollBar);
    if (event.message.command == cmScrollBarClicked && ours) {
        focus();
    } else if (event.message.command == cmScrollBarChanged && ours) {
        // The horizontal bar has no item to focus; draw reads its value as the indent.
        if (info == vScrollBar && vScrollBar->value != focused) focusItemNum(vScrollBar->value);
        drawView();
    }
}

void ListViewer::setState(std::uint16_t aState, bool enable) {
    View::setState(aState, enable);
    if (aState & (sfSelected | sfActive | sfVisible)) {
        // The bars belong to the list while its window is the active one.
        for (ScrollBar* bar : {hScrollBar, vScrollBar}) {
            if (!bar) continue;
            if (getState(sfActive) && getState(sfVisible))
                bar->show();
            else
                bar->hide();
        }
        drawView();
    }
}

}  // namespace tv
