#pragma once

#include <memory>
#include <string>

#include "tv/views/group.h"

namespace tv {

class Frame;
class ScrollBar;

// Window flags.
inline constexpr std::uint8_t wfMove = 0x01;
inline constexpr std::uint8_t wfGrow = 0x02;
inline constexpr std::uint8_t wfClose = 0x04;
inline constexpr std::uint8_t wfZoom = 0x08;

// Window palettes.
inline constexpr int wpBlueWindow = 0;
inline constexpr int wpCyanWindow = 1;
inline constexpr int wpGrayWindow = 2;

inline constexpr short wnNoNumber = 0;

// A framed group with a title. Selecting it on the desktop makes it active (double frame).
class Window : public Group {
  public:
    // title is code page 852.
    Window(const Rect& bounds, std::string_view title, short number);

    Frame* frame = nullptr;
    std::string title;
    short number = wnNoNumber;
    std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    int palette = wpBlueWindow;
    Rect zoomRect;

    void handleEvent(Event& event) override;
    const Palette& getPalette() const override;
    void setState(std::uint16_t aState, bool enable) override;
    void sizeLimits(Point& min, Point& max) override;
    // The title cut to at most maxSize characters (code page 852).
    virtual std::string getTitle(int maxSize) const;
    // Closes the window if it allows it: taken off the screen and destroyed once the current event is done.
    virtual void close();
    virtual void zoom();

    // A scroll bar along the right edge (options with sbVertical) or the bottom edge, inserted into the
    // window; with sbHandleKeyboard it also takes the arrow keys.
    ScrollBar* standardScrollBar(std::uint16_t aOptions);

    static constexpr Point kMinWinSize{16, 6};
};

}  // namespace tv
