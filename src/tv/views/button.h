#pragma once

#include <string>

#include "tv/views/view.h"

namespace tv {

// Button flags.
inline constexpr std::uint8_t bfNormal = 0x00;
inline constexpr std::uint8_t bfDefault = 0x01;
inline constexpr std::uint8_t bfLeftJust = 0x02;
inline constexpr std::uint8_t bfBroadcast = 0x04;

// Broadcasts among buttons: a focused button takes the default role while it has the focus.
inline constexpr std::uint16_t cmGrabDefault = 61;
inline constexpr std::uint16_t cmReleaseDefault = 62;

// A green bar with a centred title and a shadow. Pressing it (mouse click, space when focused, its
// Alt+hot letter, Enter when it is the default) puts its command as a command event from the button,
// or broadcasts it to the owner with bfBroadcast.
class Button : public View {
  public:
    // title is code page 852 with the hot letter between tildes.
    Button(const Rect& bounds, std::string_view title, std::uint16_t command, std::uint8_t flags);

    void draw() override;
    void handleEvent(Event& event) override;
    const Palette& getPalette() const override;
    void setState(std::uint16_t aState, bool enable) override;
    virtual void press();
    void makeDefault(bool enable);

    std::string title;
    std::uint16_t command;
    std::uint8_t flags;
    bool amDefault;

  private:
    void drawState(bool down);
    bool down_ = false;  // held down by the mouse
};

// The hot letter of a title (upper-cased ASCII), or 0.
char hotKey(std::string_view cp852Title);

}  // namespace tv
