#pragma once

#include <string>
#include <vector>

#include "tv/views/view.h"

namespace tv {

struct StatusItem {
    std::string text;  // code page 852, the key between tildes: "~Alt-X~ Wyjście"; empty = key only
    std::uint16_t keyCode = 0;
    std::uint16_t command = 0;
};

// The items shown while the help context is within [min, max].
struct StatusDef {
    std::uint16_t min = 0;
    std::uint16_t max = 0xFFFF;
    std::vector<StatusItem> items;
};

// The bottom row. It sees key events before everything else, even inside modal dialogs; an item's
// key or a click on an item turns into the item's command. Palette {2,3,4,5,6,7} of the application.
class StatusLine : public View {
  public:
    StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

    void draw() override;
    void handleEvent(Event& event) override;
    const Palette& getPalette() const override;
    // Chooses the definition for the current help context; redraws when it changed.
    void update();
    virtual std::string hint(std::uint16_t helpCtx);

    std::vector<StatusDef> defs;
    const std::vector<StatusItem>& items() const;
    // The index in items() of the item shown at a local column, or -1.
    int itemAt(int x) const;

  private:
    int currentDef_ = -1;
    std::uint16_t shownCtx_ = 0;
    int highlighted_ = -1;
};

}  // namespace tv
