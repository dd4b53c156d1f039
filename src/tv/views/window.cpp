/*
 * Makes a group behave as a window with a frame and a shadow that comes to the front when
 * selected. handleEvent gives the group's views each event first and acts only on close, zoom and
 * Tab keys they left unused. close takes the window out of its owner and hands it to the
 * application to destroy later, and zoom switches between the largest size and the bounds kept in
 * zoomRect.
 */
#include "tv/views/window.h"

#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/application.h"
#include "tv/views/frame.h"

namespace tv {

Window::Window(const Rect& bounds, std::string_view aTitle, short aNumber)
    : Group(bounds), title(aTitle), number(aNumber) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    frame = insert(std::make_unique<Frame>(getExtent()));
}

const Palette& Window::getPalette() const {
    static const Palette blue{8, 9, 10, 11, 12, 13, 14, 15};
    static const Palette cyan{16, 17, 18, 19, 20, 21, 22, 23};
    static const Palette gray{24, 25, 26, 27, 28, 29, 30, 31};
    switch (palette) {
        case wpCyanWindow:
            return cyan;
        case wpGrayWindow:
            return gray;
        default:
            return blue;
    }
}

std::string Window::getTitle(int maxSize) const {
    if (maxSize <= 0) return {};
    return title.substr(0, static_cast<std::size_t>(maxSize));
}

void Window::handleEvent(Event& event) {
    Group::handleEvent(event);
    if (event.what == evCommand) {
        // A null infoPtr addresses whichever window gets the command; otherwise it names the one
        // window meant.
        const bool forMe = event.message.infoPtr == nullptr || event.message.infoPtr == this;
        switch (event.message.command) {
            case cmClose:
                if ((flags & wfClose) && forMe) {
                    clearEvent(event);
                    // A modal window is not removed here; cmCancel is posted as a new event
                    // instead.
                    if (state & sfModal)
                        putEvent(Event::command(evCommand, cmCancel));
                    else
                        close();
                }
                break;
            case cmZoom:
                if ((flags & wfZoom) && forMe) {
                    zoom();
                    clearEvent(event);
                }
                break;
            default:
                break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab) {
            focusNext();
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbShiftTab) {
            focusPrevious();
            clearEvent(event);
        }
    }
}

void Window::setState(std::uint16_t aState, bool enable) {
    Group::setState(aState, enable);
    // The second call carries sfActive without sfSelected, so the recursion ends there.
    if (aState & sfSelected) setState(sfActive, enable);
}

void Window::sizeLimits(Point& min, Point& max) {
    View::sizeLimits(min, max);
    // Only the minimum is replaced; the maximum stays the owner's size.
    min = kMinWinSize;
}

void Window::close() {
    if (!valid(cmClose) || !owner) return;
    std::unique_ptr<View> self = owner->remove(this);
    // Still inside our own event handler: destroyed once the event is done.
    if (self) {
        if (Application* app = application()) app->deferDestroy(std::move(self));
    }
}

void Window::zoom() {
    Point min, max;
    sizeLimits(min, max);
    // Size alone decides whether the window counts as zoomed. The bounds are saved before locate
    // overwrites them, so the next call can restore them.
    if (size != max) {
        zoomRect = getBounds();
        locate(Rect(0, 0, max.x, max.y));
    } else {
        locate(zoomRect);
    }
}

}  // namespace tv
