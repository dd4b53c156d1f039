#pragma once

#include "tv/views/window.h"

namespace tv {

// A gray window for a modal exchange: Esc or the close mark cancel, Enter presses the default button,
// and OK, Cancel, Yes and No end the modal loop with that command.
class Dialog : public Window {
  public:
    Dialog(const Rect& bounds, std::string_view title);

    void handleEvent(Event& event) override;
    const Palette& getPalette() const override;
    bool valid(std::uint16_t command) override;
};

}  // namespace tv
