/*
 * Lays out and draws one vertical menu level as a framed box; MenuView's event loop calls itemAt
 * to find the item under the mouse and subMenuBounds to place a nested box. Drawing, hit testing
 * and sizing rely on the same layout: a blank column at each side, the border inside it, and item
 * i on row i + 1. A change to that layout has to be carried through all of them.
 */
#include "tv/views/menu_box.h"

#include <algorithm>

#include "tv/views/group.h"

namespace tv {

namespace {

constexpr char32_t kSubMenuMark = U'►';

struct BoxLine {
    char32_t left, fill, right;
};
constexpr BoxLine kTop{U'┌', U'─', U'┐'};
constexpr BoxLine kBottom{U'└', U'─', U'┘'};
constexpr BoxLine kItem{U'│', U' ', U'│'};
constexpr BoxLine kSeparator{U'├', U'─', U'┤'};

}  // namespace

MenuBox::MenuBox(const Rect& bounds, Menu* aMenu, MenuView* aParent) : MenuView(bounds, aMenu, aParent) {
    state |= sfShadow;
    options |= ofPreProcess;
}

// Separators add height but no width. A name of 4 columns with a key text of 3 needs 4 + 6 + 3 + 2
// = 15: the name fills columns 3 to 6 and draw() starts the key text at 15 - 3 - 3 = 9, leaving a
// gap of two.
Point MenuBox::sizeFor(const Menu& menu) {
    int w = 10;
    for (const MenuItem& item : menu.items) {
        if (item.isSeparator()) continue;
        int l = cstrLen(item.name) + 6;
        if (item.subMenu)
            l += 3;
        else if (!item.param.empty())
            l += cstrLen(item.param) + 2;
        w = std::max(w, l);
    }
    return {w, static_cast<int>(menu.items.size()) + 2};
}

Rect MenuBox::getItemRect(int index) const {
    return Rect(2, index + 1, size.x - 2, index + 2);
}

int MenuBox::itemAt(Point local) const {
    if (local.x < 2 || local.x >= size.x - 2 || local.y < 1 || local.y >= size.y - 1) return -1;
    const int idx = local.y - 1;
    return selectable(idx) ? idx : -1;
}

void MenuBox::draw() {
    const std::uint16_t cNormal = getColor(kMenuNormalPair);
    const std::uint16_t cSelect = getColor(kMenuSelectedPair);
    const std::uint16_t cNormDisabled = getColor(kMenuDisabledPair);
    const std::uint16_t cSelDisabled = getColor(kMenuSelectedDisabledPair);
    const auto frameAttr = static_cast<std::uint8_t>(cNormal & 0xFF);
    DrawBuffer b(size.x);
    // The border keeps the normal colour and only the fill takes fillAttr, so a highlight stays
    // between the border columns.
    auto frameLine = [&](const BoxLine& line, std::uint8_t fillAttr) {
        b.moveChar(0, U' ', frameAttr, size.x);
        b.moveChar(1, line.left, frameAttr, 1);
        b.moveChar(2, line.fill, fillAttr, size.x - 4);
        b.moveChar(size.x - 2, line.right, frameAttr, 1);
    };
    frameLine(kTop, frameAttr);
    writeLine(0, 0, size.x, 1, b);
    int y = 1;
    if (menu) {
        for (int i = 0; i < static_cast<int>(menu->items.size()) && y < size.y - 1; ++i, ++y) {
            const MenuItem& item = menu->items[static_cast<std::size_t>(i)];
            if (item.isSeparator()) {
                frameLine(kSeparator, frameAttr);
            } else {
                const bool sel = i == current;
                const std::uint16_t c = sel ? (item.disabled ? cSelDisabled : cSelect)
                                            : (item.disabled ? cNormDisabled : cNormal);
                const auto lo = static_cast<std::uint8_t>(c & 0xFF);
                frameLine(kItem, lo);
                b.moveCStr(3, item.name, lo, static_cast<std::uint8_t>(c >> 8));
                if (item.subMenu)
                    b.moveChar(size.x - 4, kSubMenuMark, lo, 1);
                else if (!item.param.empty())
                    b.moveStr(size.x - 3 - cstrLen(item.param), item.param, lo);
            }
            writeLine(0, y, size.x, 1, b);
        }
    }
    frameLine(kBottom, frameAttr);
    writeLine(0, size.y - 1, size.x, 1, b);
}

// The item must have a submenu. The box starts on the item's row, over this box's right border,
// and is then shifted to fit the owner. The upward shift stops at row 0: in an owner 25 rows high,
// rows 10 to 40 move by max(-10, -15) = -10, so the top stays visible and the bottom is cut off.
Rect MenuBox::subMenuBounds(int index) const {
    const Point sz = sizeFor(*menu->items[static_cast<std::size_t>(index)].subMenu);
    Point a = origin + Point{size.x - 2, index + 1};
    Rect r(a, a + sz);
    if (owner) {
        if (r.b.x > owner->size.x) r.move(owner->size.x - r.b.x, 0);
        if (r.b.y > owner->size.y) r.move(0, std::max(-r.a.y, owner->size.y - r.b.y));
    }
    return r;
}

}  // namespace tv
