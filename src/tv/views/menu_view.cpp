/*
 * Runs a menu as nested modal loops, one runLevel call for each open level. Opening a submenu
 * inserts a MenuBox beside this view and runs its loop inside the parent's, so the call stack
 * mirrors the open boxes. When a box closes, its MenuResult tells the parent whether to stay, step
 * to a neighbour, handle an event itself or close as well. The highlight lives in current and
 * outlasts a run, while Level holds what matters only during one.
 */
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

// The highlighted item's help context takes precedence; the view's own serves when current is -1
// or out of range.
std::uint16_t MenuView::getHelpCtx() {
    if (menu && current >= 0 && current < static_cast<int>(menu->items.size()))
        return menu->items[static_cast<std::size_t>(current)].helpCtx;
    return helpCtx;
}

namespace {

// Searches depth first in menu order, so the first of two items with the same key wins. An item
// with a submenu is searched, not matched itself, and command 0 is skipped because it stands for
// no choice.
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

// Without the kbNoKey test, a missing key would match an item whose key code is kbNoKey.
const MenuItem* MenuView::findHotKey(std::uint16_t keyCode) const {
    if (!menu || keyCode == kbNoKey) return nullptr;
    return findKeyIn(*menu, keyCode);
}

// Only ASCII letters are raised to upper case; bytes from 0x80 up are compared as they are. The
// unsigned casts matter because std::toupper is undefined for negative values other than EOF.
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

// Disabled items count as selectable: they can be highlighted, and choose() is what refuses to run
// them.
bool MenuView::selectable(int index) const {
    return menu && index >= 0 && index < static_cast<int>(menu->items.size()) &&
           !menu->items[static_cast<std::size_t>(index)].isSeparator();
}

// Moves to the next item that is no separator, wrapping at both ends. With no highlight, +1 starts
// from -1 and tests item 0 first, while -1 starts from 0 and tests the last. The extra + n is
// needed because % keeps the sign: with 5 items, (0 - 1) % 5 is -1, which becomes 4. After n
// failed tries current stays unchanged.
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

// The box goes into this view's owner, which is why subMenuBounds works in the owner's
// coordinates. The group holds the box while it runs, and raw must not be used after remove().
// Without an owner the default result is closed, which makes the caller clear autoOpen instead of
// trying again forever.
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

namespace {

MenuResult closeAll(std::uint16_t command = 0) {
    return {MenuResult::Kind::closeAll, command, {}};
}

}  // namespace

MenuResult MenuView::runLevel(bool openAtOnce, bool mouseHeld) {
    if (!menu || menu->items.empty()) return closeAll();
    // An earlier highlight is kept if it is still valid; otherwise the menu's default is tried,
    // then the first item that is no separator.
    if (!selectable(current)) {
        current = menu->defaultIndex;
        if (!selectable(current)) {
            current = -1;
            step(1);
        }
    }
    Level level{openAtOnce, mouseHeld, std::nullopt};
    for (;;) {
        drawView();
        // autoOpen stays set after moveLeft or moveRight, so the next pass opens the neighbour's
        // submenu at once. An injected event has to be handled before that, or the submenu would
        // reopen first and the event would wait.
        if (!level.injected && level.autoOpen && current >= 0 && itemAtIndex(current).subMenu) {
            const MenuResult r = openSubMenu(current, level.mouseHeld);
            if (r.kind == MenuResult::Kind::closeAll) return r;
            afterSubMenu(r, level);
            // Only an event handed up from the submenu is handled here; otherwise the level looks again.
            if (!level.injected) continue;
        }
        Event e;
        if (level.injected) {
            e = *level.injected;
            level.injected.reset();
        } else {
            getEvent(e);
            // No more input can come (or the loops are being ended): the menu closes.
            if (e.what == evNothing) return closeAll();
        }
        std::optional<MenuResult> done;
        if (e.what & evMouse)
            done = onMouse(e, level);
        else if (e.what == evKeyDown)
            done = onKey(e, level);
        else if (e.what == evCommand)
            done = onCommand(e);
        if (done) return *done;
    }
}

const MenuItem& MenuView::itemAtIndex(int index) const {
    return menu->items[static_cast<std::size_t>(index)];
}

void MenuView::afterSubMenu(const MenuResult& r, Level& level) {
    switch (r.kind) {
        case MenuResult::Kind::closed:
            // Left set, autoOpen would reopen the submenu that was just closed.
            level.autoOpen = false;
            level.mouseHeld = false;
            break;
        case MenuResult::Kind::moveLeft:
            step(-1);
            break;
        case MenuResult::Kind::moveRight:
            step(1);
            break;
        case MenuResult::Kind::passToParent:
            level.injected = r.event;
            // The submenu passes moves up only while the button is held. This level has to take
            // over that state, or onMouse would drop the event in its first test.
            if (r.event.what & (evMouseMove | evMouseAuto)) level.mouseHeld = true;
            break;
        case MenuResult::Kind::closeAll:
            break;
    }
}

std::optional<MenuResult> MenuView::choose(int index, Level& level) {
    // A submenu opens; a command closes the whole menu. Disabled items do nothing.
    const MenuItem& item = itemAtIndex(index);
    if (item.subMenu) {
        // The submenu is not opened here: an empty result keeps the loop running, and its next
        // pass opens it.
        level.autoOpen = true;
        return std::nullopt;
    }
    if (item.disabled) return std::nullopt;
    return closeAll(item.command);
}

std::optional<MenuResult> MenuView::chooseCurrent(Level& level) {
    if (current < 0) return std::nullopt;
    return choose(current, level);
}

std::optional<MenuResult> MenuView::onMouse(const Event& e, Level& level) {
    if ((e.what & (evMouseMove | evMouseAuto)) && !level.mouseHeld) return std::nullopt;
    if (e.what == evMouseDown) level.mouseHeld = true;
    if (mouseInView(e.mouse.where)) {
        const int idx = itemAt(makeLocal(e.mouse.where));
        if (idx >= 0 && selectable(idx) && idx != current) {
            current = idx;
            // Sliding along the bar opens each submenu it reaches; in a box, reaching an item does
            // not set autoOpen.
            if (horizontal()) level.autoOpen = true;
        }
        if (e.what == evMouseDown && horizontal() && idx >= 0) level.autoOpen = true;
        if (e.what == evMouseUp) {
            level.mouseHeld = false;
            // Only a release on the highlighted item chooses it. On a border or separator idx is
            // -1 and the menu stays open.
            if (idx >= 0 && idx == current) return choose(idx, level);
        }
        return std::nullopt;
    }
    // The event climbs one level at a time: if it lies over a grandparent, the parent gets it
    // first, fails its own mouseInView test and passes it on from here.
    for (MenuView* p = parentMenu; p; p = p->parentMenu)
        if (p->mouseInView(e.mouse.where)) return MenuResult{MenuResult::Kind::passToParent, 0, e};
    if (e.what == evMouseDown) {
        // A click elsewhere closes the menu and then acts where it was made.
        putEvent(e);
        return closeAll();
    }
    if (e.what == evMouseUp) return closeAll();
    return std::nullopt;
}

std::optional<MenuResult> MenuView::onKey(const Event& e, Level& level) {
    const std::uint16_t key = e.keyDown.keyCode;
    if (key == kbEsc) return MenuResult{MenuResult::Kind::closed, 0, {}};
    if (key == kbEnter) return chooseCurrent(level);
    if (horizontal()) {
        switch (key) {
            case kbLeft:
                step(-1);
                return std::nullopt;
            case kbRight:
                step(1);
                return std::nullopt;
            case kbDown:
                return chooseCurrent(level);
            default:
                break;
        }
    } else {
        // Only a box opened straight from the bar moves to a neighbouring title; in a deeper box
        // Left just closes that box.
        const bool underBar = parentMenu && parentMenu->horizontal();
        switch (key) {
            case kbUp:
                step(-1);
                return std::nullopt;
            case kbDown:
                step(1);
                return std::nullopt;
            case kbHome:
                // With current at -1, step(1) tests item 0 first; End uses 0 so that step(-1)
                // wraps to the last item.
                current = -1;
                step(1);
                return std::nullopt;
            case kbEnd:
                current = 0;
                step(-1);
                return std::nullopt;
            case kbLeft:
                return MenuResult{underBar ? MenuResult::Kind::moveLeft : MenuResult::Kind::closed, 0, {}};
            case kbRight:
                if (current >= 0 && itemAtIndex(current).subMenu) {
                    level.autoOpen = true;
                    return std::nullopt;
                }
                if (underBar) return MenuResult{MenuResult::Kind::moveRight, 0, {}};
                return std::nullopt;
            default:
                break;
        }
    }
    return onLetter(e, level);
}

std::optional<MenuResult> MenuView::onLetter(const Event& e, Level& level) {
    const std::uint16_t key = e.keyDown.keyCode;
    // A plain letter picks an item of this level; an Alt letter only on the bar.
    const char alt = altLetterOf(key);
    char letter = alt;
    if (!alt && e.keyDown.charCode() >= 0x20) letter = static_cast<char>(e.keyDown.charCode());
    if (letter != 0 && !(alt && !horizontal())) {
        const int idx = findHotLetter(letter);
        if (idx >= 0) {
            current = idx;
            return choose(idx, level);
        }
    }
    // A box hands an Alt letter up level by level until one without a parent can match it. Other
    // keys are looked up from the root, so a shortcut works whichever box is open.
    if (alt && parentMenu) return MenuResult{MenuResult::Kind::passToParent, 0, e};
    if (const MenuItem* item = rootMenu()->findHotKey(key)) return closeAll(item->command);
    return std::nullopt;
}

std::optional<MenuResult> MenuView::onCommand(const Event& e) {
    // F10 again closes the menu; any other command runs once the menu is closed.
    if (e.message.command != cmMenu) putEvent(e);
    return closeAll();
}

}  // namespace tv
