/*
 * Shows a row of key hints chosen by help context and turns a key or click on one into its
 * command. update picks a definition from the context of the innermost modal view, and items hands
 * that definition's list to drawing, hit testing and key handling. draw and itemAt walk the list
 * with the same column arithmetic, so they must change together. A click posts a new command
 * event, while a key has its own event replaced.
 */
#include "tv/views/status_line.h"

#include "tv/core/commands.h"
#include "tv/views/group.h"
#include "tv/views/menu.h"

namespace tv {

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> aDefs)
    : View(bounds), defs(std::move(aDefs)) {
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    // Both vertical edges move with the owner's bottom, so the row keeps its height there, while
    // only the right edge moves sideways.
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    update();
}

const Palette& StatusLine::getPalette() const {
    static const Palette p{2, 3, 4, 5, 6, 7};
    return p;
}

const std::vector<StatusItem>& StatusLine::items() const {
    static const std::vector<StatusItem> none;
    if (currentDef_ < 0 || currentDef_ >= static_cast<int>(defs.size())) return none;
    return defs[static_cast<std::size_t>(currentDef_)].items;
}

void StatusLine::update() {
    View* top = topView();
    const std::uint16_t ctx = top ? top->getHelpCtx() : hcNoContext;
    int found = -1;
    // The first match wins, so a narrow range must stand before a wider one that covers it.
    for (std::size_t i = 0; i < defs.size(); ++i) {
        if (ctx >= defs[i].min && ctx <= defs[i].max) {
            found = static_cast<int>(i);
            break;
        }
    }
    // The context is compared as well, because hint can depend on it within one definition.
    if (found != currentDef_ || ctx != shownCtx_) {
        currentDef_ = found;
        shownCtx_ = ctx;
        drawView();
    }
}

std::string StatusLine::hint(std::uint16_t) {
    return {};
}

int StatusLine::itemAt(int x) const {
    int i = 0;
    const auto& list = items();
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (list[k].text.empty()) continue;
        const int len = cstrLen(list[k].text);
        // An item covers its text and a blank on each side: texts of 5 and 4 columns take columns
        // 0 to 6 and 7 to 12.
        if (x >= i && x < i + len + 2) return static_cast<int>(k);
        i += len + 2;
    }
    return -1;
}

void StatusLine::draw() {
    const std::uint16_t cNormal = getColor(kMenuNormalPair);
    const std::uint16_t cSelect = getColor(kMenuSelectedPair);
    DrawBuffer b(size.x);
    b.moveChar(0, U' ', static_cast<std::uint8_t>(cNormal & 0xFF), size.x);
    int i = 0;
    const auto& list = items();
    for (std::size_t k = 0; k < list.size(); ++k) {
        const StatusItem& item = list[k];
        if (item.text.empty()) continue;
        const int len = cstrLen(item.text);
        if (i + len < size.x) {
            const std::uint16_t c = static_cast<int>(k) == highlighted_ ? cSelect : cNormal;
            const auto lo = static_cast<std::uint8_t>(c & 0xFF);
            b.moveChar(i, U' ', lo, 1);
            b.moveCStr(i + 1, item.text, lo, static_cast<std::uint8_t>(c >> 8));
            b.moveChar(i + len + 1, U' ', lo, 1);
        }
        // The column advances even past an item that did not fit, as it does in itemAt.
        i += len + 2;
    }
    const std::string text = hint(shownCtx_);
    if (!text.empty() && i + 2 < size.x) {
        b.moveChar(i, U'│', static_cast<std::uint8_t>(cNormal & 0xFF), 1);
        b.moveStr(i + 2, text, static_cast<std::uint8_t>(cNormal & 0xFF), size.x - i - 2);
    }
    writeLine(0, 0, size.x, 1, b);
}

void StatusLine::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            // The press itself is tested before more events are pulled, so the item lights up at
            // once; sliding off it resets the highlight to -1.
            do {
                const Point m = makeLocal(event.mouse.where);
                const int at = getExtent().contains(m) ? itemAt(m.x) : -1;
                if (at != highlighted_) {
                    highlighted_ = at;
                    drawView();
                }
            } while (mouseEvent(event, evMouseMove | evMouseAuto));
            const int chosen = highlighted_;
            highlighted_ = -1;
            drawView();
            // Tracking can also end because input ran out; the event is then evNothing and no
            // command is sent.
            const bool released = event.what == evMouseUp;
            if (released && chosen >= 0) {
                const std::uint16_t command = items()[static_cast<std::size_t>(chosen)].command;
                if (command != 0) putEvent(Event::command(evCommand, command));
            }
            clearEvent(event);
            break;
        }
        case evKeyDown:
            for (const StatusItem& item : items()) {
                if (item.keyCode != 0 && event.keyDown.keyCode == item.keyCode && item.command != 0) {
                    // The key becomes the item's command in place, so it travels on as a command.
                    event = Event::command(evCommand, item.command);
                    return;
                }
            }
            break;
        case evBroadcast:
            if (event.message.command == cmCommandSetChanged) drawView();
            break;
        default:
            break;
    }
}

}  // namespace tv
