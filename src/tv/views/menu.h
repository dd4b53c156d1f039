#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tv/core/palette.h"

namespace tv {

// The entries of the palette that the menu bar, the menu boxes and the status line share, and the pairs
// they draw with.
inline constexpr std::uint8_t cpMenuNormal = 1;
inline constexpr std::uint8_t cpMenuDisabled = 2;
inline constexpr std::uint8_t cpMenuHotLetter = 3;
inline constexpr std::uint8_t cpMenuSelected = 4;
inline constexpr std::uint8_t cpMenuSelectedDisabled = 5;
inline constexpr std::uint8_t cpMenuSelectedHotLetter = 6;
inline constexpr std::uint16_t kMenuNormalPair = colorPair(cpMenuNormal, cpMenuHotLetter);
inline constexpr std::uint16_t kMenuSelectedPair = colorPair(cpMenuSelected, cpMenuSelectedHotLetter);
inline constexpr std::uint16_t kMenuDisabledPair = colorPair(cpMenuDisabled, cpMenuDisabled);
inline constexpr std::uint16_t kMenuSelectedDisabledPair =
    colorPair(cpMenuSelectedDisabled, cpMenuSelectedDisabled);

struct Menu;

// One entry of a menu: a command with its key, a submenu, or (empty name) a separator line.
struct MenuItem {
    // name and param (the key text shown at the right) are code page 852; ~x~ marks the hot letter.
    MenuItem(std::string_view name, std::uint16_t command, std::uint16_t keyCode, std::uint16_t helpCtx = 0,
             std::string_view param = {});
    MenuItem(std::string_view name, std::uint16_t keyCode, std::unique_ptr<Menu> subMenu,
             std::uint16_t helpCtx = 0);
    MenuItem(MenuItem&&) noexcept;
    MenuItem& operator=(MenuItem&&) noexcept;
    ~MenuItem();

    std::string name;
    std::uint16_t command = 0;
    std::uint16_t keyCode = 0;
    std::uint16_t helpCtx = 0;
    std::string param;
    std::unique_ptr<Menu> subMenu;
    bool disabled = false;

    bool isSeparator() const { return name.empty(); }
};

struct Menu {
    Menu() = default;
    explicit Menu(std::vector<MenuItem> menuItems) : items(std::move(menuItems)) {}

    std::vector<MenuItem> items;
    int defaultIndex = 0;  // the item selected when the menu opens
};

// A separator line in a menu box.
MenuItem newLine();

// Builder of a submenu that reads like the menu it makes:
//   Menu bar = SubMenu("~D~yżur "_cp, kbAltD) + MenuItem("Nowa Lista"_cp, cmNewRoster, kbNoKey) + newLine()
//            + SubMenu("~P~omoc"_cp, kbAltP) + MenuItem(...);
// An item added after a second SubMenu goes into that submenu.
struct SubMenu {
    SubMenu(std::string_view name, std::uint16_t keyCode, std::uint16_t helpCtx = 0);

    std::string name;
    std::uint16_t keyCode;
    std::uint16_t helpCtx;
    std::vector<MenuItem> items;

    MenuItem toItem() &&;
};

SubMenu operator+(SubMenu&& menu, MenuItem&& item);
Menu operator+(SubMenu&& first, SubMenu&& second);
Menu operator+(Menu&& menu, SubMenu&& sub);
Menu operator+(Menu&& menu, MenuItem&& item);  // into the last submenu

// The hot letter of a name (upper-cased ASCII or the code page 852 byte), or 0.
char menuHotKey(std::string_view cp852Name);

}  // namespace tv
