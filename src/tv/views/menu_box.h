#pragma once

#include "tv/views/menu_view.h"

namespace tv {

// A drop-down box of menu items with a single-line border: each item's key text right-aligned,
// separators as ├──┤ lines. Opened by the menu bar (or by a box, for a nested submenu).
class MenuBox : public MenuView {
  public:
    MenuBox(const Rect& bounds, Menu* menu, MenuView* parentMenu);

    void draw() override;
    int itemAt(Point local) const override;
    Rect getItemRect(int index) const override;

    // The size a box needs for a menu.
    static Point sizeFor(const Menu& menu);

    MenuResult run(bool mouseHeld) { return runLevel(false, mouseHeld); }

  protected:
    Rect subMenuBounds(int index) const override;
    bool horizontal() const override { return false; }
};

}  // namespace tv
