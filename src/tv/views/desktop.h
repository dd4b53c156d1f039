#pragma once

#include "tv/views/group.h"

namespace tv {

// The desktop's backdrop: the ░ pattern in palette entry 1.
class Background : public View {
  public:
    Background(const Rect& bounds, char32_t pattern);
    void draw() override;
    const Palette& getPalette() const override;

    char32_t pattern;
};

inline constexpr char32_t kDesktopPattern = U'\u2591';

// Holds the windows. cmNext and cmPrev move the selection through them.
class Desktop : public Group {
  public:
    explicit Desktop(const Rect& bounds);

    Background* background = nullptr;

    void handleEvent(Event& event) override;
    // A smaller desktop moves every window and dialog that would stick out back inside it (up and left,
    // keeping its size), so nothing open is cut off by a resize.
    void changeBounds(const Rect& bounds) override;
    // The next (or previous) window: selects it and brings it to the top.
    void selectNextWindow();
    void selectPrevWindow();
};

}  // namespace tv
