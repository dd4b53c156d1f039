/*
 * Keeps subviews in one ordered list and does the work that depends on that order: drawing, event
 * delivery, selection and the data record. order_ runs from bottom to top and may hold borrowed
 * views, while owned_ has those the group destroys. execute() feeds events to handleEvent until
 * endModal has set a command that valid() accepts. setCurrent moves the selected and focused flags
 * when current changes. execView nests a modal loop on one view and then restores the former
 * current view.
 */
#include "tv/views/group.h"

#include <algorithm>

#include "tv/core/commands.h"
#include "tv/views/application.h"

namespace tv {

namespace {

// The groups running execute(), outermost first.
std::vector<Group*>& modalStack() {
    static std::vector<Group*> stack;
    return stack;
}

// Ties the stack entry to the scope of execute(), so it is popped even when an exception leaves
// the loop.
struct ModalScope {
    explicit ModalScope(Group* g) { modalStack().push_back(g); }
    ~ModalScope() {
        modalStack().pop_back();
        // Tested after the pop, so the application hears of it when the outermost loop ends, with
        // no modal group left.
        if (modalStack().empty())
            if (Application* app = application()) app->modalLoopsFinished();
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

bool selectableNow(const View* v) {
    return (v->state & sfVisible) && (v->options & ofSelectable) && !(v->state & sfDisabled);
}

}  // namespace

Group* currentModal() {
    return modalStack().empty() ? nullptr : modalStack().back();
}

Group::Group(const Rect& bounds) : View(bounds) {
    options |= ofSelectable;
    // A group takes in all event classes, as it must pass on whatever its subviews want.
    eventMask = 0xFFFF;
}

Group::~Group() {
    destroySubviews();
}

void Group::destroySubviews() {
    current = nullptr;
    // Links are cut before anything is destroyed, so a view's destructor finds no owner and no
    // half-emptied order to work on.
    for (View* v : order_) v->owner = nullptr;
    order_.clear();
    // Last inserted goes first, the reverse of construction.
    while (!owned_.empty()) {
        std::unique_ptr<View> v = std::move(owned_.back());
        owned_.pop_back();
        v.reset();
    }
}

void Group::insertView(std::unique_ptr<View> view, View* target) {
    if (!view) return;
    View* p = view.get();
    owned_.push_back(std::move(view));
    // A target that is not in this group counts as none, and the view goes on top.
    int at = target ? indexOf(target) : -1;
    if (at < 0) at = static_cast<int>(order_.size());
    if (p->options & ofCenterX) p->origin.x = (size.x - p->size.x) / 2;
    if (p->options & ofCenterY) p->origin.y = (size.y - p->size.y) / 2;
    bool wasVisible = p->state & sfVisible;
    // Hidden while it is linked in, then shown through setState, so that whatever showing sets off
    // finds the owner and the position in place.
    p->state = static_cast<std::uint16_t>(p->state & ~sfVisible);
    p->owner = this;
    order_.insert(order_.begin() + at, p);
    if (state & sfActive) p->setState(sfActive, true);
    if (wasVisible) p->setState(sfVisible, true);
    drawView();
}

// Links a view in on top without owning it: it is missing from owned_, so remove() returns empty
// for it and destroySubviews() does not destroy it.
void Group::insertBorrowed(View* p) {
    p->owner = this;
    bool wasVisible = p->state & sfVisible;
    p->state = static_cast<std::uint16_t>(p->state & ~sfVisible);
    order_.push_back(p);
    if (state & sfActive) p->setState(sfActive, true);
    if (wasVisible) p->setState(sfVisible, true);
    drawView();
}

std::unique_ptr<View> Group::remove(View* view) {
    int i = indexOf(view);
    if (i < 0) return {};
    bool wasVisible = view->state & sfVisible;
    if (wasVisible) view->setState(sfVisible, false);
    if (current == view) {
        view->setState(sfFocused, false);
        current = nullptr;
    }
    // Looked up again, since the setState calls above can run code that changes the order.
    order_.erase(order_.begin() + indexOf(view));
    view->owner = nullptr;
    // The bit is set directly, as there is no owner to show the view in; it will appear when it is
    // inserted again.
    if (wasVisible) view->state = static_cast<std::uint16_t>(view->state | sfVisible);
    drawView();
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == view; });
    if (it == owned_.end()) return {};
    std::unique_ptr<View> out = std::move(*it);
    owned_.erase(it);
    return out;
}

bool Group::contains(const View* view) const {
    return indexOf(view) >= 0;
}

int Group::indexOf(const View* view) const {
    auto it = std::find(order_.begin(), order_.end(), view);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

void Group::moveInOrder(View* view, int newIndex) {
    int from = indexOf(view);
    if (from < 0) return;
    order_.erase(order_.begin() + from);
    // Positions count without the moved view: of four views three remain, so 3 is the top and
    // larger values are cut to it.
    newIndex = std::clamp(newIndex, 0, static_cast<int>(order_.size()));
    order_.insert(order_.begin() + newIndex, view);
}

void Group::forEach(const std::function<void(View*)>& fn) {
    // The copy keeps the loop valid when fn inserts or reorders subviews; one inserted meanwhile
    // is not visited.
    const std::vector<View*> snapshot = order_;
    for (View* v : snapshot)
        if (contains(v)) fn(v);
}

// The old view loses the focus before the new one gains it. enterSelect leaves the old view's
// selected flag on and leaveSelect does not set it again, a pair that lets execView put a view
// over the current one without deselecting it.
void Group::setCurrent(View* view, SelectMode mode) {
    if (current == view) return;
    View* old = current;
    if (old) {
        if (state & sfFocused) old->setState(sfFocused, false);
        if (mode != SelectMode::enterSelect) old->setState(sfSelected, false);
    }
    current = view;
    if (view) {
        if (mode != SelectMode::leaveSelect) view->setState(sfSelected, true);
        if (state & sfFocused) view->setState(sfFocused, true);
    }
}

void Group::resetCurrent() {
    View* top = nullptr;
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
        if (selectableNow(*it)) {
            top = *it;
            break;
        }
    // With no candidate this is nullptr, which clears the selection.
    setCurrent(top, SelectMode::normalSelect);
}

View* Group::findInTabOrder(TabStep tabStep) const {
    const bool previous = tabStep == TabStep::previous;
    int n = static_cast<int>(order_.size());
    if (n == 0) return nullptr;
    // With no current view the first step lands on an end of the list: next goes from n - 1 to 0,
    // previous from 0 to n - 1.
    int start = current ? indexOf(current) : (previous ? 0 : n - 1);
    if (start < 0) start = 0;
    int step = previous ? -1 : 1;
    for (int k = 1; k <= n; ++k) {
        // The second modulo keeps the index from going negative: for n 4, start 0 and step -1, -1
        // % 4 is -1, and adding 4 gives 3.
        View* v = order_[static_cast<std::size_t>(((start + step * k) % n + n) % n)];
        if (v == current) break;
        if (selectableNow(v)) return v;
    }
    return nullptr;
}

void Group::selectNext() {
    if (View* v = findInTabOrder(TabStep::next)) v->select();
}

void Group::selectPrevious() {
    if (View* v = findInTabOrder(TabStep::previous)) v->select();
}

bool Group::focusNext() {
    View* v = findInTabOrder(TabStep::next);
    // Having nowhere else to go counts as success.
    return v ? v->focus() : true;
}

bool Group::focusPrevious() {
    View* v = findInTabOrder(TabStep::previous);
    return v ? v->focus() : true;
}

std::uint16_t Group::execView(View* view) {
    if (!view) return cmCancel;
    const std::uint16_t saveOptions = view->options;
    Group* saveOwner = view->owner;
    View* saveCurrent = current;
    // Keeps the view out of ordinary selection while it runs; it is made current explicitly below.
    view->options = static_cast<std::uint16_t>(view->options & ~ofSelectable);
    // A view that already has an owner runs where it is and is not removed afterwards.
    if (!saveOwner) insertBorrowed(view);
    view->setState(sfModal, true);
    setCurrent(view, SelectMode::enterSelect);
    view->setState(sfSelected, true);
    std::uint16_t result = view->execute();
    view->setState(sfSelected, false);
    view->setState(sfModal, false);
    // The loop may have removed or destroyed the former current view. contains() just compares the
    // pointer, so the test is valid even then.
    if (saveCurrent && !contains(saveCurrent)) saveCurrent = nullptr;
    setCurrent(saveCurrent, SelectMode::leaveSelect);
    if (!saveOwner) remove(view);
    view->options = saveOptions;
    drawView();
    return result;
}

std::uint16_t Group::execute() {
    ModalScope scope(this);
    // The outer loop starts over when valid() refuses the command, unless the application is
    // ending its modal loops; then a refusal does not count.
    do {
        endState_ = 0;
        do {
            Event event;
            getEvent(event);
            handleEvent(event);
        } while (endState_ == 0);
    } while (!valid(endState_) && !(application() && application()->endingModalLoops()));
    return endState_;
}

void Group::endModal(std::uint16_t command) {
    // The command must not be 0, because a zero endState_ means the loop goes on.
    if (state & sfModal)
        endState_ = command;
    else
        View::endModal(command);
}

void Group::draw() {
    for (View* v : order_) drawSubView(v);
}

void Group::drawSubView(View* view) {
    if (!(view->state & sfVisible)) return;
    view->draw();
    // Drawn right after its view, so that views higher in the order cover the shadow.
    if (view->state & sfShadow) drawShadow(view);
}

void Group::drawShadow(View* view) {
    ScreenBuffer* screen = targetScreen();
    if (!screen) return;
    Rect clip = globalClip();
    clip.intersect(Rect(0, 0, screen->width(), screen->height()));
    if (clip.empty()) return;
    // For bounds (10,5) to (30,10) the parts are columns 30 and 31 in rows 6 to 10, and columns 12
    // to 29 in row 10.
    const Rect r = view->getBounds();
    // Two columns to the right and one row below, offset by one row and two columns.
    const Rect parts[] = {Rect(r.b.x, r.a.y + 1, r.b.x + 2, r.b.y + 1),
                          Rect(r.a.x + 2, r.b.y, r.b.x, r.b.y + 1)};
    const Point o = makeGlobal({0, 0});
    for (Rect part : parts) {
        // The clip is in screen coordinates, so the part is shifted before the two are
        // intersected.
        part.move(o.x, o.y);
        part.intersect(clip);
        // Changes the attribute alone, so the characters beneath stay readable.
        for (int y = part.a.y; y < part.b.y; ++y)
            for (int x = part.a.x; x < part.b.x; ++x) screen->at(x, y).attr = 0x08;
    }
}

void Group::doHandleEvent(View* view, Event& event) {
    // Checked for each view, because an earlier one may have cleared the event.
    if (!view || event.what == evNothing) return;
    // Events outside these two classes still reach a disabled view.
    if ((view->state & sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
    if (phase == Phase::preProcess && !(view->options & ofPreProcess)) return;
    if (phase == Phase::postProcess && !(view->options & ofPostProcess)) return;
    if (event.what & view->eventMask) view->handleEvent(event);
}

void Group::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evNothing) return;
    if (event.what & focusedEvents) {
        // Three passes: views with ofPreProcess, the current view, then views with ofPostProcess.
        // Clearing the event stops the rest. A view that fits several passes can get the same
        // event again and tells them apart by phase.
        phase = Phase::preProcess;
        forEach([&](View* v) { doHandleEvent(v, event); });
        phase = Phase::focused;
        doHandleEvent(current, event);
        phase = Phase::postProcess;
        forEach([&](View* v) { doHandleEvent(v, event); });
        phase = Phase::focused;
    } else if (event.what & positionalEvents) {
        phase = Phase::focused;
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            if ((*it)->containsMouse(event)) {
                doHandleEvent(*it, event);
                // The topmost view under the mouse is the only one asked, even if it ignores the
                // event. Leaving at once also means the iterator is not used after a handler has
                // changed the order.
                break;
            }
        }
    } else {
        phase = Phase::focused;
        forEach([&](View* v) { doHandleEvent(v, event); });
    }
}

std::size_t Group::dataSize() {
    std::size_t total = 0;
    for (View* v : order_) total += v->dataSize();
    return total;
}

// Packs the subviews' records back to back in order_ order: two clusters of two bytes each lie at
// offsets 0 and 2. rec needs room for dataSize() bytes, and reordering subviews changes the
// layout.
void Group::getData(void* rec) {
    auto* bytes = static_cast<unsigned char*>(rec);
    std::size_t offset = 0;
    for (View* v : order_) {
        v->getData(bytes + offset);
        offset += v->dataSize();
    }
}

// Reads the layout getData writes, so the subviews and their order must be the same for both.
void Group::setData(const void* rec) {
    const auto* bytes = static_cast<const unsigned char*>(rec);
    std::size_t offset = 0;
    for (View* v : order_) {
        v->setData(bytes + offset);
        offset += v->dataSize();
    }
}

bool Group::valid(std::uint16_t command) {
    // Giving up the focus concerns the current view alone; other commands need the consent of all
    // subviews.
    if (command == cmReleasedFocus) return current == nullptr || current->valid(command);
    for (View* v : order_)
        if (!v->valid(command)) return false;
    return true;
}

void Group::setState(std::uint16_t aState, bool enable) {
    View::setState(aState, enable);
    if (aState & (sfActive | sfDragging)) {
        // Other bits in aState are masked off, so that hiding the group, say, does not hide its
        // subviews.
        const auto passed = static_cast<std::uint16_t>(aState & (sfActive | sfDragging));
        forEach([&](View* v) { v->setState(passed, enable); });
    }
    // Focus follows the chain of current views down instead of spreading to all.
    if ((aState & sfFocused) && current) current->setState(sfFocused, enable);
    if (aState & sfExposed) {
        forEach([&](View* v) {
            if (v->state & sfVisible) v->setState(sfExposed, enable);
        });
    }
}

void Group::changeBounds(const Rect& bounds) {
    // Taken before setBounds overwrites size. A plain move gives 0 and leaves the subviews alone,
    // as their coordinates are relative to the group.
    Point delta = bounds.size() - size;
    setBounds(bounds);
    if (delta.x != 0 || delta.y != 0) {
        forEach([&](View* v) {
            Rect r;
            v->calcBounds(r, delta);
            v->changeBounds(r);
        });
    }
    drawView();
}

std::uint16_t Group::getHelpCtx() {
    // The innermost current view with a context wins; the group's own is the fallback.
    std::uint16_t h = current ? current->getHelpCtx() : hcNoContext;
    return h == hcNoContext ? View::getHelpCtx() : h;
}

}  // namespace tv
