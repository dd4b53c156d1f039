#pragma once

#include <array>
#include <cstdint>

#include "tv/views/view.h"

namespace tv {

// Options of a window's standard scroll bar.
inline constexpr std::uint16_t sbHorizontal = 0x0000;
inline constexpr std::uint16_t sbVertical = 0x0001;
inline constexpr std::uint16_t sbHandleKeyboard = 0x0002;

// Parts of a scroll bar a mouse press can hit.
inline constexpr int sbLeftArrow = 0;
inline constexpr int sbRightArrow = 1;
inline constexpr int sbPageLeft = 2;
inline constexpr int sbPageRight = 3;
inline constexpr int sbUpArrow = 4;
inline constexpr int sbDownArrow = 5;
inline constexpr int sbPageUp = 6;
inline constexpr int sbPageDown = 7;
inline constexpr int sbIndicator = 8;

// A vertical (taller than wide) or horizontal bar with a value between min and max. Every change of the
// value is broadcast to the owner as cmScrollBarChanged; a mouse press first broadcasts cmScrollBarClicked.
// Keys reach it only when it post-processes them (a window's bar made with sbHandleKeyboard).
class ScrollBar : public View {
  public:
    explicit ScrollBar(const Rect& bounds);

    void draw() override;
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;

    void setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void setRange(int aMin, int aMax);
    void setStep(int aPgStep, int aArStep);
    void setValue(int aValue);

    bool vertical() const { return size.x == 1; }
    // The step a press on the part moves the value: negative towards min.
    int scrollStep(int part) const;

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pgStep = 1;
    int arStep = 1;

  protected:
    // Broadcasts the change to the owner; views linked to the bar follow it there.
    virtual void scrollDraw();

  private:
    int getPos() const;
    int getSize() const;
    int getPartCode(Point mouse, int pos) const;

    std::array<char32_t, 5> chars_;
    int dragPos_ = -1;  // where the indicator is drawn while it is dragged
};

}  // namespace tv
