#pragma once

#include "tv/views/view.h"

namespace tv {

class ScrollBar;

// A view on content larger than itself: delta is how far the content is shifted, limit how large it
// is. It follows its scroll bars; it takes no keys itself, so only bars that handle keys scroll by key.
class Scroller : public View {
  public:
    Scroller(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar);

    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;
    void setState(std::uint16_t aState, bool enable) override;
    void changeBounds(const Rect& bounds) override;

    void scrollTo(int x, int y);
    // The content's extent; the bars then range over what does not fit.
    void setLimit(int x, int y);
    // Takes the bars' values as the new delta.
    virtual void scrollDraw();

    Point delta;
    Point limit;
    ScrollBar* hScrollBar;
    ScrollBar* vScrollBar;

  private:
    void checkDraw();
    void showSBar(ScrollBar* bar);

    int drawLock_ = 0;
    bool drawFlag_ = false;
};

}  // namespace tv
