#include "tv/views/view.h"

#include <algorithm>
#include <climits>

#include "tv/core/commands.h"
#include "tv/views/application.h"
#include "tv/views/group.h"

namespace tv {

View::View(const Rect& bounds) {
    setBounds(bounds);
}

View::~View() {
    // A view destroyed while still inserted must not stay in its owner's lists.
    if (owner) {
        auto& order = owner->order_;
        order.erase(std::remove(order.begin(), order.end(), this), order.end());
        if (owner->current == this) owner->current = nullptr;
    }
}

void View::draw() {
    DrawBuffer b(size.x);
    b.moveChar(0, U' ', static_cast<std::uint8_t>(getColor(1)), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

void View::handleEvent(Event& event) {
    // A press on an unselected view is first spent on focusing it. It goes on to the derived
    // handler only if focus succeeded and ofFirstClick is set.
    if (event.what == evMouseDown && !(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
        if (!focus() || !(options & ofFirstClick)) clearEvent(event);
    }
}

const Palette& View::getPalette() const {
    static const Palette none;
    return none;
}

std::size_t View::dataSize() {
    return 0;
}
void View::getData(void*) {}
void View::setData(const void*) {}
bool View::valid(std::uint16_t) {
    return true;
}

void View::setState(std::uint16_t aState, bool enable) {
    if (enable)
        state = static_cast<std::uint16_t>(state | aState);
    else
        state = static_cast<std::uint16_t>(state & ~aState);
    if (!owner) return;
    if (aState & sfVisible) {
        // Exposure follows visibility only while the owner is exposed. The nested call is virtual,
        // so overrides see the sfExposed change too.
        if (owner->state & sfExposed) setState(sfExposed, enable);
        if (options & ofSelectable) owner->resetCurrent();
    }
    if (aState & sfFocused) message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
    drawView();
}

void View::sizeLimits(Point& min, Point& max) {
    min = {0, 0};
    max = owner ? owner->size : Point{INT_MAX, INT_MAX};
}

void View::changeBounds(const Rect& bounds) {
    setBounds(bounds);
    drawView();
}

void View::endModal(std::uint16_t command) {
    View* top = topView();
    // The request goes to the innermost modal view. If that is this view, the base version does
    // nothing, which also keeps the call from recursing into itself.
    if (top && top != this) top->endModal(command);
}

std::uint16_t View::execute() {
    return cmCancel;
}

std::uint16_t View::getHelpCtx() {
    return (state & sfDragging) ? hcDragging : helpCtx;
}

void View::getEvent(Event& event) {
    if (owner)
        owner->getEvent(event);
    else
        event.what = evNothing;
}

void View::putEvent(const Event& event) {
    if (owner) owner->putEvent(event);
}

bool View::eventAvail() {
    return owner ? owner->eventAvail() : false;
}

void View::setBounds(const Rect& bounds) {
    origin = bounds.a;
    size = bounds.size();
}

void View::locate(Rect bounds) {
    Point min, max;
    sizeLimits(min, max);
    // An owner smaller than the minimum size would make max less than min, which std::clamp does
    // not allow; raising the upper bound lets the minimum win.
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
    if (bounds != getBounds()) changeBounds(bounds);
}

void View::calcBounds(Rect& bounds, Point delta) {
    bounds = getBounds();
    if (!owner) return;
    Point now = owner->size;
    // The owner already has its new size when this runs, so the old one is worked back from delta.
    Point before = now - delta;
    auto follow = [&](int& edge, int nowSize, int beforeSize, int d) {
        if (growMode & gfGrowRel) {
            // Keeps the edge at the same fraction of the owner, rounded to the nearest cell.
            if (beforeSize > 0) edge = (edge * nowSize + beforeSize / 2) / beforeSize;
        } else {
            edge += d;
        }
    };
    // gfGrowRel alone moves nothing: it only changes how an edge with its own grow flag follows.
    if (growMode & gfGrowLoX) follow(bounds.a.x, now.x, before.x, delta.x);
    if (growMode & gfGrowHiX) follow(bounds.b.x, now.x, before.x, delta.x);
    if (growMode & gfGrowLoY) follow(bounds.a.y, now.y, before.y, delta.y);
    if (growMode & gfGrowHiY) follow(bounds.b.y, now.y, before.y, delta.y);
    Point min, max;
    sizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
}

Point View::makeGlobal(Point local) const {
    Point p = local + origin;
    for (const Group* g = owner; g; g = g->owner) p = p + g->origin;
    return p;
}

Point View::makeLocal(Point global) const {
    Point p = global - origin;
    for (const Group* g = owner; g; g = g->owner) p = p - g->origin;
    return p;
}

bool View::mouseInView(Point globalWhere) const {
    return getExtent().contains(makeLocal(globalWhere));
}

bool View::containsMouse(const Event& event) const {
    return (state & sfVisible) && mouseInView(event.mouse.where);
}

// The event passed in must be a mouse event, since its position is used if a key arrives before
// any further mouse event. Events of other kinds pulled while waiting are dropped.
bool View::mouseEvent(Event& event, std::uint16_t mask) {
    Event last = event;  // where the pointer was last seen
    do {
        getEvent(event);
        // Nothing more can come (input used up, or the loops are being ended): the button counts as
        // released so a tracking loop never spins.
        if (event.what == evNothing) return false;
        if (event.what == evKeyDown) {
            // The terminal lost the release (focus moved, the pointer left the window): the key ends the
            // tracking as a release where the pointer was, and is handled after it.
            putEvent(event);
            event = Event::mouseEvent(evMouseUp, last.mouse.where, last.mouse.buttons);
            return false;
        }
        if (event.what & evMouse) last = event;
    } while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

void View::clearEvent(Event& event) {
    event.what = evNothing;
    // The pointer tells the sender who used the event; message returns it.
    event.message.infoPtr = this;
}

void View::select() {
    if (!(options & ofSelectable) || (state & sfDisabled) || !owner) return;
    if (options & ofTopSelect) makeFirst();
    owner->setCurrent(this, SelectMode::normalSelect);
}

// Owners are focused first, from the outside in, and a refusal by one stops the chain. The result
// is read from owner->current because select does nothing for a disabled or unselectable view.
bool View::focus() {
    if (state & sfModal) return true;
    if (!owner) return true;
    if (!owner->focus()) return false;
    if (!(state & sfSelected)) select();
    return owner->current == this;
}

void View::show() {
    if (!(state & sfVisible)) setState(sfVisible, true);
}

void View::hide() {
    if (state & sfVisible) setState(sfVisible, false);
}

bool View::exposed() const {
    const View* v = this;
    for (; v->owner; v = v->owner)
        if (!(v->state & sfVisible)) return false;
    return (v->state & sfVisible) && const_cast<View*>(v)->screenBuffer() != nullptr;
}

void View::drawView() {
    // Only a view on the application's screen has anything to redraw.
    View* root = this;
    while (root->owner) root = root->owner;
    // A view that is not yet inserted finds no application at its root, so calls made from
    // constructors have no effect.
    if (auto* app = dynamic_cast<Application*>(root)) app->invalidate();
}

void View::makeFirst() {
    putInFrontOf(nullptr);
}

void View::putInFrontOf(View* target) {
    if (!owner || target == this) return;
    int from = owner->indexOf(this);
    if (from < 0) return;
    // The order runs from back to front, so without a target the view goes to the last index, the
    // top.
    int to = target ? owner->indexOf(target) : static_cast<int>(owner->order_.size()) - 1;
    // With target at index 2, a view at 0 goes to 2, because its removal shifts target down to 1;
    // a view at 4 goes to 3.
    if (target) {
        if (to < 0) return;
        // Just above target in the drawing order.
        if (from > to) ++to;
    }
    owner->moveInOrder(this, to);
    if (options & ofSelectable) owner->resetCurrent();
    drawView();
}

std::uint16_t View::getColor(std::uint16_t color) {
    std::uint16_t pair = mapColor(static_cast<std::uint8_t>(color & 0xFF));
    // 0x0201 puts the colour of index 1 in the low byte and that of index 2 in the high byte. A
    // zero high byte is not looked up and stays zero.
    if (color >> 8)
        pair = static_cast<std::uint16_t>(pair | (mapColor(static_cast<std::uint8_t>(color >> 8)) << 8));
    return pair;
}

std::uint8_t View::mapColor(std::uint8_t index) {
    std::uint8_t color = index;
    for (View* v = this; v; v = v->owner) {
        const Palette& p = v->getPalette();
        if (p.empty()) continue;
        // Indices count from 1. Index 1 of a Scroller becomes 6, a blue Window turns 6 into 13,
        // and the next palette up is asked for 13.
        if (color == 0 || color > p.size()) return kErrorAttr;
        color = p[color];
    }
    return color;
}

Rect View::globalClip() const {
    if (!(state & sfVisible)) return {};
    Rect clip = getBounds();
    for (const Group* g = owner; g; g = g->owner) {
        if (!(g->state & sfVisible)) return {};
        // At this point clip is in g's own coordinates, so it must be cut to g's extent before g's
        // origin is added.
        clip.intersect(g->getExtent());
        clip.move(g->origin.x, g->origin.y);
    }
    if (clip.empty()) return {};
    return clip;
}

ScreenBuffer* View::targetScreen() {
    View* v = this;
    while (v->owner) v = v->owner;
    return v->screenBuffer();
}

void View::writeCells(int x, int y, int w, const Cell* cells) {
    ScreenBuffer* screen = targetScreen();
    if (!screen || w <= 0) return;
    Rect clip = globalClip();
    clip.intersect(Rect(0, 0, screen->width(), screen->height()));
    if (clip.empty()) return;
    Point g = makeGlobal({x, y});
    if (g.y < clip.a.y || g.y >= clip.b.y) return;
    // Clipped cells are skipped one by one so that cells stays aligned with x: a row starting two
    // columns left of the clip shows cells[2] first.
    for (int i = 0; i < w; ++i) {
        int gx = g.x + i;
        if (gx >= clip.a.x && gx < clip.b.x) screen->at(gx, g.y) = cells[i];
    }
}

void View::writeBuf(int x, int y, int w, int h, const DrawBuffer& buf) {
    if (w <= 0) return;
    // Stops after the last full row the buffer holds: 25 cells with a w of 10 give two rows.
    for (int row = 0; row < h && (row + 1) * w <= buf.width(); ++row)
        writeCells(x, y + row, w, buf.data() + row * w);
}

void View::writeLine(int x, int y, int w, int h, const DrawBuffer& buf) {
    // Without this cap writeCells would read past the end of a buffer narrower than w.
    w = std::min(w, buf.width());
    for (int row = 0; row < h; ++row) writeCells(x, y + row, w, buf.data());
}

void View::setCursor(int x, int y) {
    cursor = {x, y};
    drawView();
}

void View::hideCursor() {
    setState(sfCursorVis, false);
}
void View::blockCursor() {
    setState(sfCursorIns, true);
}

View* View::topView() {
    // A running modal group is returned even if this view is not inside it; the owner chain is
    // searched only when there is none.
    if (Group* g = currentModal()) return g;
    for (View* v = this; v; v = v->owner)
        if (v->state & sfModal) return v;
    return nullptr;
}

View* message(View* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr) {
    if (!receiver) return nullptr;
    Event event = Event::command(what, command, infoPtr);
    receiver->handleEvent(event);
    // clearEvent leaves the handler's own address in the info pointer.
    return event.what == evNothing ? static_cast<View*>(event.message.infoPtr) : nullptr;
}

}  // namespace tv
