/*
 * Keeps a view's content offset in step with up to two scroll bars, either of which may be null. A
 * bar's change arrives as a broadcast, and scrollDraw copies both values into delta. Methods that
 * touch both bars raise drawLock_, so scrollDraw only notes the redraw in drawFlag_ and checkDraw
 * does it afterwards.
 */
#include "tv/views/scroller.h"

#include "tv/core/commands.h"
#include "tv/views/scroll_bar.h"

namespace tv {

Scroller::Scroller(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar)
    : View(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
    options |= ofSelectable;
    eventMask |= evBroadcast;
}

const Palette& Scroller::getPalette() const {
    // normal text, selected text
    static const Palette p{6, 7};
    return p;
}

void Scroller::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr != nullptr &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar))
        scrollDraw();
}

void Scroller::scrollDraw() {
    Point d{hScrollBar ? hScrollBar->value : 0, vScrollBar ? vScrollBar->value : 0};
    if (d != delta) {
        // The cursor moves against the scroll to stay on the same content: with delta.y going from
        // 2 to 5, row 7 becomes row 4.
        setCursor(cursor.x + delta.x - d.x, cursor.y + delta.y - d.y);
        delta = d;
        if (drawLock_ != 0)
            drawFlag_ = true;
        else
            drawView();
    }
}

void Scroller::checkDraw() {
    if (drawLock_ == 0 && drawFlag_) {
        drawFlag_ = false;
        drawView();
    }
}

void Scroller::scrollTo(int x, int y) {
    ++drawLock_;
    if (hScrollBar) hScrollBar->setValue(x);
    if (vScrollBar) vScrollBar->setValue(y);
    --drawLock_;
    checkDraw();
}

void Scroller::setLimit(int x, int y) {
    limit = {x, y};
    ++drawLock_;
    // 100 columns in a view 20 wide give a range of 0 to 80 and a page step of 19, which keeps one
    // column of overlap.
    if (hScrollBar) hScrollBar->setParams(hScrollBar->value, 0, x - size.x, size.x - 1, hScrollBar->arStep);
    if (vScrollBar) vScrollBar->setParams(vScrollBar->value, 0, y - size.y, size.y - 1, vScrollBar->arStep);
    --drawLock_;
    checkDraw();
}

void Scroller::showSBar(ScrollBar* bar) {
    if (!bar) return;
    // getState needs both flags set, not just one of them.
    if (getState(sfActive | sfSelected))
        bar->show();
    else
        bar->hide();
}

void Scroller::setState(std::uint16_t aState, bool enable) {
    View::setState(aState, enable);
    if (aState & (sfActive | sfSelected)) {
        showSBar(hScrollBar);
        showSBar(vScrollBar);
    }
}

void Scroller::changeBounds(const Rect& bounds) {
    // The size must be set before setLimit, which derives the ranges and page steps from it.
    setBounds(bounds);
    ++drawLock_;
    setLimit(limit.x, limit.y);
    --drawLock_;
    drawFlag_ = false;
    drawView();
}

}  // namespace tv
