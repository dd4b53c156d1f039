#pragma once

#include "tv/views/view.h"

namespace tv {

// The border of a window: double lines when the window is active, single when passive, the title
// centred in the top line, the close mark at the left and the zoom mark and window number at the right.
class Frame : public View {
  public:
    explicit Frame(const Rect& bounds);

    void draw() override;
    void handleEvent(Event& event) override;
    const Palette& getPalette() const override;
    void setState(std::uint16_t aState, bool enable) override;

    // Columns of the marks in the top line (the close mark starts at kCloseMarkX).
    static constexpr int kCloseMarkX = 2;
    int zoomMarkX() const { return size.x - 5; }

  private:
    void dragWindow(Event& event, std::uint8_t mode);
};

}  // namespace tv
