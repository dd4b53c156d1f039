/*
 * Lays the top entries of a menu out in one row and opens them. draw and getItemRect walk the
 * entries with the same steps, and itemAt uses those rectangles to find what was clicked, so a
 * change of spacing must be made in both walks. handleEvent turns a press, an Alt letter, F10 or
 * cmMenu into openMenu, which runs the menu to its end and posts the chosen command as an event.
 * Shortcut keys post their command without opening anything.
 */
#include "tv/views/menu_bar.h"

#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/group.h"
#include "tv/views/menu_box.h"

namespace tv {

MenuBar::MenuBar(const Rect& bounds, Menu aMenu)
    : MenuView(bounds, nullptr, nullptr), menu_(std::move(aMenu)) {
    // Set here and not passed to the base constructor, since menu_ is constructed after the base.
    // It points into this object.
    menu = &menu_;
    growMode = gfGrowHiX;
    options |= ofPreProcess;
}

MenuBar::~MenuBar() = default;

// Entries start at column 1 and are two cells wider than their text: lengths 5 and 4 give columns
// 1 to 7 and 8 to 13. An unknown index gives a default Rect.
Rect MenuBar::getItemRect(int index) const {
    int x = 1;
    for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
        const int len = cstrLen(menu_.items[static_cast<std::size_t>(i)].name);
        if (i == index) return Rect(x, 0, x + len + 2, 1);
        x += len + 2;
    }
    return {};
}

int MenuBar::itemAt(Point local) const {
    if (local.y != 0) return -1;
    for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i)
        if (!menu_.items[static_cast<std::size_t>(i)].isSeparator() && getItemRect(i).contains(local))
            return i;
    return -1;
}

void MenuBar::draw() {
    const std::uint16_t cNormal = getColor(kMenuNormalPair);
    const std::uint16_t cSelect = getColor(kMenuSelectedPair);
    const std::uint16_t cNormDisabled = getColor(kMenuDisabledPair);
    const std::uint16_t cSelDisabled = getColor(kMenuSelectedDisabledPair);
    DrawBuffer b(size.x);
    b.moveChar(0, U' ', static_cast<std::uint8_t>(cNormal & 0xFF), size.x);
    int x = 1;
    for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
        const MenuItem& item = menu_.items[static_cast<std::size_t>(i)];
        const int len = cstrLen(item.name);
        // An entry that would run past the view is left out whole, while x still advances as in
        // getItemRect.
        if (!item.isSeparator() && x + len < size.x) {
            const bool sel = i == current;
            const std::uint16_t c =
                sel ? (item.disabled ? cSelDisabled : cSelect) : (item.disabled ? cNormDisabled : cNormal);
            const auto lo = static_cast<std::uint8_t>(c & 0xFF);
            b.moveChar(x, U' ', lo, 1);
            b.moveCStr(x + 1, item.name, lo, static_cast<std::uint8_t>(c >> 8));
            b.moveChar(x + len + 1, U' ', lo, 1);
        }
        x += len + 2;
    }
    writeLine(0, 0, size.x, 1, b);
}

// The entry must have a submenu. A box past the right edge is moved left: one from 70 to 90 in an
// owner 80 wide goes to 60 to 80. The left edge is corrected after that, so it wins for a box
// wider than the owner. Too much height is cut, not moved, which keeps the top under the bar.
Rect MenuBar::subMenuBounds(int index) const {
    const Rect item = getItemRect(index);
    const Point sz = MenuBox::sizeFor(*menu_.items[static_cast<std::size_t>(index)].subMenu);
    Point a = origin + Point{item.a.x, item.b.y};
    Rect r(a, a + sz);
    if (owner) {
        if (r.b.x > owner->size.x) r.move(owner->size.x - r.b.x, 0);
        if (r.a.x < 0) r.move(-r.a.x, 0);
        if (r.b.y > owner->size.y) r.b.y = owner->size.y;
    }
    return r;
}

std::uint16_t MenuBar::openMenu(int index, bool dropDown, const Event* mouseStart) {
    current = index;
    // Opened by a press: its release is still to come and decides whether the box stays open.
    MenuResult result = runLevel(dropDown, mouseStart != nullptr);
    current = -1;
    drawView();
    // Leaving the menu without a command posts nothing and returns 0.
    if (result.kind == MenuResult::Kind::closeAll && result.command != 0) {
        putEvent(Event::command(evCommand, result.command));
        return result.command;
    }
    return 0;
}

void MenuBar::handleEvent(Event& event) {
    MenuView::handleEvent(event);
    switch (event.what) {
        case evMouseDown:
            if (mouseInView(event.mouse.where)) {
                const int idx = itemAt(makeLocal(event.mouse.where));
                if (idx >= 0) {
                    Event press = event;
                    clearEvent(event);
                    openMenu(idx, true, &press);
                } else {
                    clearEvent(event);
                }
            }
            break;
        case evKeyDown: {
            const std::uint16_t key = event.keyDown.keyCode;
            if (key == kbF10) {
                clearEvent(event);
                openMenu(menu_.defaultIndex, false);
                break;
            }
            if (const char letter = altLetterOf(key)) {
                // An Alt letter that no entry uses falls through to the shortcut search below.
                const int idx = findHotLetter(letter);
                if (idx >= 0) {
                    clearEvent(event);
                    openMenu(idx, true);
                    break;
                }
            }
            if (const MenuItem* item = findHotKey(key)) {
                const std::uint16_t command = item->command;
                clearEvent(event);
                putEvent(Event::command(evCommand, command));
            }
            break;
        }
        case evCommand:
            if (event.message.command == cmMenu) {
                clearEvent(event);
                openMenu(menu_.defaultIndex, false);
            }
            break;
        default:
            break;
    }
}

}  // namespace tv
