/*
 * Assembles menu trees from temporaries and finds hot letters. Each operator+ moves its operands
 * on into its result, because submenus sit in unique_ptr and cannot be copied; a SubMenu collects
 * items until toItem wraps them in a Menu.
 */
#include "tv/views/menu.h"

#include <cctype>

namespace tv {

MenuItem::MenuItem(std::string_view aName, std::uint16_t aCommand, std::uint16_t aKeyCode,
                   std::uint16_t aHelpCtx, std::string_view aParam)
    : name(aName), command(aCommand), keyCode(aKeyCode), helpCtx(aHelpCtx), param(aParam) {}

MenuItem::MenuItem(std::string_view aName, std::uint16_t aKeyCode, std::unique_ptr<Menu> aSubMenu,
                   std::uint16_t aHelpCtx)
    : name(aName), keyCode(aKeyCode), helpCtx(aHelpCtx), subMenu(std::move(aSubMenu)) {}

// Defaulted here because Menu is only declared where MenuItem is defined, and unique_ptr needs the
// full type to delete it.
MenuItem::MenuItem(MenuItem&&) noexcept = default;
MenuItem& MenuItem::operator=(MenuItem&&) noexcept = default;
MenuItem::~MenuItem() = default;

MenuItem newLine() {
    return MenuItem({}, 0, 0);
}

SubMenu::SubMenu(std::string_view aName, std::uint16_t aKeyCode, std::uint16_t aHelpCtx)
    : name(aName), keyCode(aKeyCode), helpCtx(aHelpCtx) {}

MenuItem SubMenu::toItem() && {
    return MenuItem(name, keyCode, std::make_unique<Menu>(std::move(items)), helpCtx);
}

SubMenu operator+(SubMenu&& menu, MenuItem&& item) {
    menu.items.push_back(std::move(item));
    return std::move(menu);
}

Menu operator+(SubMenu&& first, SubMenu&& second) {
    Menu m;
    m.items.push_back(std::move(first).toItem());
    m.items.push_back(std::move(second).toItem());
    return m;
}

Menu operator+(Menu&& menu, SubMenu&& sub) {
    menu.items.push_back(std::move(sub).toItem());
    return std::move(menu);
}

Menu operator+(Menu&& menu, MenuItem&& item) {
    // A last entry without a submenu leaves the item on the top level.
    if (!menu.items.empty() && menu.items.back().subMenu)
        menu.items.back().subMenu->items.push_back(std::move(item));
    else
        menu.items.push_back(std::move(item));
    return std::move(menu);
}

// Takes the byte after the first tilde, so P~l~ik gives L. A name without a tilde, or with its
// first one at the very end, gives 0.
char menuHotKey(std::string_view name) {
    auto tilde = name.find('~');
    if (tilde == std::string_view::npos || tilde + 1 >= name.size()) return 0;
    auto c = static_cast<unsigned char>(name[tilde + 1]);
    return c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
}

}  // namespace tv
