#pragma once

#include "tv/views/menu_view.h"

namespace tv {

// The top row of submenu titles. It sees every key before the focused window (pre-process):
// F10 and cmMenu open it, Alt+hot letter opens a submenu, and an item's key code gives its command
// from anywhere outside modal dialogs.
class MenuBar : public MenuView {
  public:
    MenuBar(const Rect& bounds, Menu menu);
    ~MenuBar() override;

    void draw() override;
    void handleEvent(Event& event) override;
    int itemAt(Point local) const override;
    Rect getItemRect(int index) const override;

    // Opens the bar with item index highlighted (its submenu open when dropDown), runs it until it
    // closes and returns the chosen command (0 when none); the command is also put as an event.
    std::uint16_t openMenu(int index, bool dropDown, const Event* mouseStart = nullptr);

  protected:
    Rect subMenuBounds(int index) const override;
    bool horizontal() const override { return true; }

  private:
    Menu menu_;
};

}  // namespace tv
