#pragma once

#include <memory>
#include <optional>

#include "tv/views/menu.h"
#include "tv/views/view.h"

namespace tv {

// What a menu level tells the level that opened it when it closes.
struct MenuResult {
    enum class Kind {
        closed,    // Esc: back one level
        closeAll,  // the whole menu closes; command is the chosen one, or 0
        moveLeft,  // left/right in a box opened from the bar: open the neighbour
        moveRight,
        passToParent,  // an event for the level above (a mouse event over it, an Alt letter)
    };
    Kind kind = Kind::closed;
    std::uint16_t command = 0;
    Event event;
};

// Common part of the menu bar and the menu boxes: a menu, the highlighted item and the nested loop
// in which the user moves through it. Palette {2,3,4,5,6,7} of the application: normal, disabled,
// hot letter, selected, selected disabled, selected hot letter.
class MenuView : public View {
  public:
    MenuView(const Rect& bounds, Menu* menu, MenuView* parentMenu);

    Menu* menu;
    MenuView* parentMenu;
    int current = -1;  // highlighted item, -1 none

    const Palette& getPalette() const override;
    std::uint16_t getHelpCtx() override;

    // The item at a local point, or -1.
    virtual int itemAt(Point local) const = 0;
    // The rectangle of an item in local coordinates.
    virtual Rect getItemRect(int index) const = 0;
    // The enabled item with this key code anywhere in the menu tree, or nullptr.
    const MenuItem* findHotKey(std::uint16_t keyCode) const;
    // The item of this level whose hot letter is letter (either case), or -1.
    int findHotLetter(char letter) const;

  protected:
    // Runs this level until it closes. openAtOnce opens the current item's submenu first; mouseHeld
    // tells that the level was opened by a press whose release is still to come.
    MenuResult runLevel(bool openAtOnce, bool mouseHeld);
    // The box for an item's submenu, in the coordinates of this view's owner.
    virtual Rect subMenuBounds(int index) const = 0;
    virtual bool horizontal() const = 0;
    bool selectable(int index) const;
    void step(int delta);
    MenuView* rootMenu();

  private:
    // What one run of a level keeps between events.
    struct Level {
        bool autoOpen;                  // the current item's submenu opens when the level looks again
        bool mouseHeld;                 // a press whose release is still to come
        std::optional<Event> injected;  // an event handed up from a submenu, handled next
    };

    MenuResult openSubMenu(int index, bool mouseHeld);
    const MenuItem& itemAtIndex(int index) const;
    // The steps of runLevel: each gives the level's result when the level closes, nothing while it runs.
    void afterSubMenu(const MenuResult& result, Level& level);
    std::optional<MenuResult> choose(int index, Level& level);
    std::optional<MenuResult> chooseCurrent(Level& level);
    std::optional<MenuResult> onMouse(const Event& event, Level& level);
    std::optional<MenuResult> onKey(const Event& event, Level& level);
    std::optional<MenuResult> onLetter(const Event& event, Level& level);
    std::optional<MenuResult> onCommand(const Event& event);
};

}  // namespace tv
