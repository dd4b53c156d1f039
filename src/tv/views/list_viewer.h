#pragma once

#include <optional>
#include <string>

#include "tv/views/view.h"

namespace tv {

class ScrollBar;

// Rows of items in one or more columns, with a focused item the user moves by keys, mouse and the
// linked scroll bars. Derived lists say what an item's text is and what choosing an item does.
class ListViewer : public View {
  public:
    ListViewer(const Rect& bounds, int numCols, ScrollBar* hScrollBar, ScrollBar* vScrollBar);

    void draw() override;
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;
    void setState(std::uint16_t aState, bool enable) override;

    // The text of an item (code page 852), at most maxLen characters are shown.
    virtual std::string getText(int item, int maxLen);
    virtual bool isSelected(int item);
    // The user chose the item (space, double click); by default the owner hears cmListItemSelected.
    virtual void selectItem(int item);
    // Moves the focus to the item: the focus bar, the top row and the scroll bar follow. Every move the
    // user makes comes through here once.
    virtual void focusItem(int item);

    // focusItem with the item brought into range; nothing when the list is empty.
    void focusItemNum(int item);
    void setRange(int aRange);

    ScrollBar* hScrollBar;
    ScrollBar* vScrollBar;
    int numCols;
    int topItem = 0;
    int focused = 0;
    int range = 0;

  private:
    int itemAt(Point local) const;
    int colWidth() const { return size.x / numCols + 1; }
    // Moves the focus as the user asked, if it changes.
    void moveFocus(int item);
    // The parts of handleEvent.
    void handleMouseDown(Event& event);
    void handleKey(Event& event);
    void handleBroadcast(Event& event);
    // The item a press held outside the list scrolls to: the next one up or down, or in columns the
    // neighbouring column; nothing beside a one-column list.
    std::optional<int> itemTowards(Point mouse) const;
};

}  // namespace tv
