#include "tv/views/menu_view.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/group.h"
#include "tv/views/menu_box.h"

namespace tv {

MenuView::MenuView(const Rect& bounds, Menu* aMenu, MenuView* aParent)
    : View(bounds), menu(aMenu), parentMenu(aParent) {
    eventMask |= evBroadcast;
}

const Palette& MenuView::getPalette() const {
    static const Palette p{2, 3, 4, 5, 6, 7};
    return p;
}

std::uint16_t MenuView::getHelpCtx() {
    if (menu && current >= 0 && current < static_cast<int>(menu->items.size()))
        return menu->items[static_cast<std::size_t>(current)].helpCtx;
    return helpCtx;
}

namespace {

const MenuItem* findKeyIn(const Menu& menu, std::uint16_t keyCode) {
    for (const MenuItem& item : menu.items) {
        if (item.subMenu) {
            if (const MenuItem* found = findKeyIn(*item.subMenu, keyCode)) return found;
        } else if (!item.isSeparator() && !item.disabled && item.keyCode == keyCode && item.command != 0) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

const MenuItem* MenuView::findHotKey(std::uint16_t keyCode) const {
    if (!menu || keyCode == kbNoKey) return nullptr;
    return findKeyIn(*menu, keyCode);
}

int MenuView::findHotLetter(char letter) const {
    if (!menu || letter == 0) return -1;
    auto up = static_cast<unsigned char>(letter);
    if (up < 0x80) up = static_cast<unsigned char>(std::toupper(up));
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (!item.isSeparator() && static_cast<unsigned char>(menuHotKey(item.name)) == up)
            return static_cast<int>(i);
    }
    return -1;
}

bool MenuView::selectable(int index) const {
    return menu && index >= 0 && index < static_cast<int>(menu->items.size()) &&
           !menu->items[static_cast<std::size_t>(index)].isSeparator();
}

void MenuView::step(int delta) {
    if (!menu || menu->items.empty()) return;
    const int n = static_cast<int>(menu->items.size());
    int i = current < 0 ? (delta > 0 ? -1 : 0) : current;
    for (int k = 0; k < n; ++k) {
        i = ((i + delta) % n + n) % n;
        if (selectable(i)) {
            current = i;
            drawView();
            return;
        }
    }
}

MenuView* MenuView::rootMenu() {
    MenuView* m = this;
    while (m->parentMenu) m = m->parentMenu;
    return m;
}

MenuResult MenuView::openSubMenu(int index, bool mouseHeld) {
    Group* group = owner;
    if (!group) return {};
    auto box = std::make_unique<MenuBox>(subMenuBounds(index),
                                         menu->items[static_cast<std::size_t>(index)].subMenu.get(), this);
    MenuBox* raw = group->insert(std::move(box));
    MenuResult result = raw->run(mouseHeld);
    group->remove(raw);
    drawView();
    return result;
}

MenuResult MenuView::runLevel(bool openAtOnce, bool mouseHeld) {
    if (!menu || menu->items.empty()) return {MenuResult::Kind::closeAll, 0, {}};
    if (!selectable(current)) {
        current = menu->defaultIndex;
        if (!selectable(current)) {
            current = -1;
            step(1);
        }
    }
    bool autoOpen = openAtOnce;
    std::optional<Event> injected;
    const auto& items = menu->items;
    auto itemAtIndex = [&](int i) -> const MenuItem& { return items[static_cast<std::size_t>(i)]; };
    auto choose = [&](int i, MenuResult& out) {
        // A submenu opens; a command closes the whole menu. Disabled items do nothing.
        const MenuItem& item = itemAtIndex(i);
        if (item.subMenu) {
            autoOpen = true;
            return false;
        }
        if (item.disabled) return false;
        out = {MenuResult::Kind::closeAll, item.command, {}};
        return true;
    };

    for (;;) {
        drawView();
        if (!injected && autoOpen && current >= 0 && itemAtIndex(current).subMenu) {
            MenuResult r = openSubMenu(current, mouseHeld);
            switch (r.kind) {
                case MenuResult::Kind::closeAll:
                    return r;
                case MenuResult::Kind::closed:
                    autoOpen = false;
                    mouseHeld = false;
                    continue;
                case MenuResult::Kind::moveLeft:
                    step(-1);
                    continue;
                case MenuResult::Kind::moveRight:
                    step(1);
                    continue;
                case MenuResult::Kind::passToParent:
                    injected = r.event;
                    if (r.event.what & (evMouseMove | evMouseAuto)) mouseHeld = true;
                    break;
            }
        }
        Event e;
        if (injected) {
            e = *injected;
            injected.reset();
        } else {
            getEvent(e);
            // No more input can come (or the loops are being ended): the menu closes.
            if (e.what == evNothing) return {MenuResult::Kind::closeAll, 0, {}};
        }

        if (e.what & evMouse) {
            if ((e.what & (evMouseMove | evMouseAuto)) && !mouseHeld) continue;
            if (e.what == evMouseDown) mouseHeld = true;
            if (mouseInView(e.mouse.where)) {
                const int idx = itemAt(makeLocal(e.mouse.where));
                if (idx >= 0 && selectable(idx) && idx != current) {
                    current = idx;
                    if (horizontal()) autoOpen = true;
                }
                if (e.what == evMouseDown && horizontal() && idx >= 0) autoOpen = true;
                if (e.what == evMouseUp) {
                    mouseHeld = false;
                    MenuResult out;
                    if (idx >= 0 && idx == current && choose(idx, out)) return out;
                }
                continue;
            }
            for (MenuView* p = parentMenu; p; p = p->parentMenu)
                if (p->mouseInView(e.mouse.where)) return {MenuResult::Kind::passToParent, 0, e};
            if (e.what == evMouseDown) {
                // A click elsewhere closes the menu and then acts where it was made.
                putEvent(e);
                return {MenuResult::Kind::closeAll, 0, {}};
            }
            if (e.what == evMouseUp) return {MenuResult::Kind::closeAll, 0, {}};
            continue;
        }

        if (e.what == evKeyDown) {
            const std::uint16_t key = e.keyDown.keyCode;
            MenuResult out;
            if (horizontal()) {
                switch (key) {
                    case kbLeft:
                        step(-1);
                        continue;
                    case kbRight:
                        step(1);
                        continue;
                    case kbDown:
                    case kbEnter:
                        if (current >= 0 && choose(current, out)) return out;
                        continue;
                    case kbEsc:
                        return {MenuResult::Kind::closed, 0, {}};
                    default:
                        break;
                }
            } else {
                const bool underBar = parentMenu && parentMenu->horizontal();
                switch (key) {
                    case kbUp:
                        step(-1);
                        continue;
                    case kbDown:
                        step(1);
                        continue;
                    case kbHome:
                        current = -1;
                        step(1);
                        continue;
                    case kbEnd:
                        current = 0;
                        step(-1);
                        continue;
                    case kbLeft:
                        return {underBar ? MenuResult::Kind::moveLeft : MenuResult::Kind::closed, 0, {}};
                    case kbRight:
                        if (current >= 0 && itemAtIndex(current).subMenu) {
                            autoOpen = true;
                            continue;
                        }
                        if (underBar) return {MenuResult::Kind::moveRight, 0, {}};
                        continue;
                    case kbEnter:
                        if (current >= 0 && choose(current, out)) return out;
                        continue;
                    case kbEsc:
                        return {MenuResult::Kind::closed, 0, {}};
                    default:
                        break;
                }
            }
            const char alt = altLetterOf(key);
            char letter = alt;
            if (!alt && e.keyDown.charCode() >= 0x20) letter = static_cast<char>(e.keyDown.charCode());
            if (letter != 0 && !(alt && !horizontal())) {
                const int idx = findHotLetter(letter);
                if (idx >= 0) {
                    current = idx;
                    if (choose(idx, out)) return out;
                    continue;
                }
            }
            if (alt && parentMenu) return {MenuResult::Kind::passToParent, 0, e};
            if (const MenuItem* item = rootMenu()->findHotKey(key))
                return {MenuResult::Kind::closeAll, item->command, {}};
            continue;
        }

        if (e.what == evCommand) {
            // F10 again closes the menu; any other command runs once the menu is closed.
            if (e.message.command != cmMenu) putEvent(e);
            return {MenuResult::Kind::closeAll, 0, {}};
        }
    }
}

}  // namespace tv
