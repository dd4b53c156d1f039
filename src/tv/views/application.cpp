/*
 * Runs the program's event loop and owns the screen buffer the views draw into. The modal loops
 * ask getEvent for input; it first lets a shutdown in progress end a loop, then serves queued
 * events, and only then redraws if needed, places the cursor and waits on the backend. Drawing is
 * lazy: changes set dirty_, and the screen is rebuilt before the next wait or by flushScreen. The
 * views exist only after init, so run, flushScreen, insertWindow and executeDialog call it first.
 */
#include "tv/views/application.h"

#include <algorithm>

#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/desktop.h"
#include "tv/views/dialog.h"
#include "tv/views/menu_bar.h"
#include "tv/views/static_text.h"
#include "tv/views/status_line.h"
#include "tv/views/window.h"

namespace tv {

using namespace text::literals;

namespace {

Application* gApplication = nullptr;

constexpr std::string_view kTooSmallNotice =
    "Okno terminala jest za małe: potrzeba co najmniej 80×24 znaków. Powiększ je albo Alt-X, aby zakończyć."_cp;

// The keys that still work while the notice stands: nothing else can be seen to act on.
bool leavesTooSmallScreen(const Event& event) {
    return event.what == evKeyDown && (event.keyDown.keyCode == kbAltX || event.keyDown.keyCode == kbCtrlC);
}

// The views are never laid out below the minimum, even when the terminal is smaller: a 60×30
// terminal gives an 80×30 layout, and the notice covers for the part that would not fit.
Point layoutSize(Point terminal) {
    return {std::max(terminal.x, kMinScreenSize.x), std::max(terminal.y, kMinScreenSize.y)};
}

}  // namespace

const Palette& appPalette() {
    static const Palette p{0x71, 0x70, 0x78, 0x74, 0x20, 0x28, 0x24, 0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E,
                           0x71, 0x1F, 0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x21, 0x3F, 0x70, 0x7F, 0x7A,
                           0x13, 0x13, 0x70, 0x7F, 0x7E, 0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x70, 0x7F,
                           0x7E, 0x20, 0x2B, 0x2F, 0x78, 0x2E, 0x70, 0x30, 0x3F, 0x3E, 0x1F, 0x2F, 0x1A,
                           0x20, 0x72, 0x31, 0x31, 0x30, 0x2F, 0x3E, 0x31, 0x13, 0x38, 0x00};
    return p;
}

// Starts at 1 because palette entries are numbered from 1; a count of 3 gives the bytes 1, 2, 3.
Palette identityPalette(int count) {
    std::string bytes;
    for (int i = 1; i <= count; ++i) bytes.push_back(static_cast<char>(i));
    return Palette(bytes);
}

Application* application() {
    return gApplication;
}

Desktop* desktop() {
    return gApplication ? gApplication->deskTop : nullptr;
}

std::uint16_t execOnDesktop(View& view) {
    Desktop* desk = desktop();
    return desk ? desk->execView(&view) : cmCancel;
}

Application::Application(Backend& backend)
    : Group(Rect({0, 0}, layoutSize(backend.size()))),
      backend_(backend),
      palette_(appPalette()),
      previous_(gApplication) {
    // previous_ took the old value in the initialiser list, so the outer application is remembered
    // before this one replaces it.
    gApplication = this;
    // The buffer has the terminal's real size while the view bounds come from layoutSize, so the
    // two differ on a small terminal.
    screen_.resize(backend.size().x, backend.size().y);
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
}

Application::~Application() {
    // The windows' own shutdown steps may still look at the application.
    destroySubviews();
    // These point at views the group owned and has just destroyed; clearing them keeps desktop()
    // from handing out a dangling pointer.
    menuBar = nullptr;
    statusLine = nullptr;
    deskTop = nullptr;
    // Emptied while gApplication still points here, so the destructors of deferred views can reach
    // application() too.
    graveyard_.clear();
    if (gApplication == this) gApplication = previous_;
}

void Application::init() {
    if (initialized_) return;
    // Set before the factories run, so a call back into init from one of them returns at once
    // instead of building everything twice.
    initialized_ = true;
    const Rect r = getExtent();
    // A factory may return null; the pointer then stays null, which is why the code here tests
    // deskTop and statusLine before using them.
    if (auto d = initDesktop(r)) deskTop = insert(std::move(d));
    if (auto s = initStatusLine(r)) statusLine = insert(std::move(s));
    if (auto m = initMenuBar(r)) menuBar = insert(std::move(m));
    invalidate();
}

std::unique_ptr<MenuBar> Application::initMenuBar(Rect r) {
    r.b.y = r.a.y + 1;
    return std::make_unique<MenuBar>(r, Menu());
}

std::unique_ptr<StatusLine> Application::initStatusLine(Rect r) {
    r.a.y = r.b.y - 1;
    std::vector<StatusDef> defs;
    defs.push_back(StatusDef{
        0,
        0xFFFF,
        {StatusItem{std::string("~Alt-X~ Wyjście"_cp), kbAltX, cmQuit}, StatusItem{{}, kbF10, cmMenu},
         StatusItem{{}, kbF6, cmNext}, StatusItem{{}, kbShiftF6, cmPrev}}});
    return std::make_unique<StatusLine>(r, std::move(defs));
}

std::unique_ptr<Desktop> Application::initDesktop(Rect r) {
    // With 24 rows the menu bar has row 0 and the status line row 23, which leaves rows 1 to 22
    // for the desktop, as b.y is exclusive.
    r.a.y += 1;
    r.b.y -= 1;
    return std::make_unique<Desktop>(r);
}

std::uint16_t Application::run() {
    init();
    std::uint16_t result = execute();
    // Without this a shutdown flag left from this run would end the next run at its first
    // getEvent.
    ending_ = false;
    return result;
}

// Measures the buffer, which has the terminal's real size; the view's own size comes from
// layoutSize and would not show the shortage.
bool Application::screenTooSmall() const {
    return screen_.width() < kMinScreenSize.x || screen_.height() < kMinScreenSize.y;
}

void Application::getEvent(Event& event) {
    // A deferred view lives until the next event is asked for, so the handler that removed it can
    // finish. A handler that asks for events itself must not touch a view it has already deferred.
    graveyard_.clear();
    // One loop is ended per call, and the empty event lets that loop notice and return before the
    // next outer one is ended.
    if (endInnermostLoop()) {
        event = Event();
        return;
    }
    // Queued events are served without redrawing, so a burst of them costs one redraw once the
    // queue is empty.
    if (!pending_.empty()) {
        event = pending_.front();
        pending_.pop_front();
    } else {
        if (dirty_) redrawScreen();
        updateCursor();
        switch (backend_.waitEvent(event, -1)) {
            case WaitResult::Event:
                break;
            case WaitResult::Timeout:
                event = Event();
                return;
            case WaitResult::InputExhausted:
                event = Event();
                endAllModalLoops(cmCancel);
                return;
            case WaitResult::Terminate:
                event = Event();
                terminateRequested();
                return;
            case WaitResult::Resized:
                event = Event();
                screenResized(backend_.size());
                return;
        }
        // Nobody can see what the input would act on; only the way out stays open.
        if (screenTooSmall() && (event.what & (evMouse | evKeyboard))) {
            const bool leave = leavesTooSmallScreen(event);
            event = Event();
            if (leave) terminateRequested();
            return;
        }
    }
    // The status line sees keys and its own clicks before the modal loop does, so it can change or
    // clear the event first.
    if (statusLine && statusLineTakes(event)) statusLine->handleEvent(event);
}

bool Application::statusLineTakes(const Event& event) {
    if (event.what & evKeyDown) return true;
    if (event.what & evMouseDown) {
        // Goes from the topmost view down, so a click on something that covers the status line is
        // not taken for it.
        for (auto it = subviews().rbegin(); it != subviews().rend(); ++it)
            if ((*it)->containsMouse(event)) return *it == statusLine;
    }
    return false;
}

void Application::putEvent(const Event& event) {
    pending_.push_back(event);
}

// An event read while looking is queued for getEvent, so none is lost. A resize or a termination
// is acted on at once and reported as no event.
bool Application::eventAvail() {
    if (!pending_.empty()) return true;
    Event event;
    switch (backend_.waitEvent(event, 0)) {
        case WaitResult::Event:
            pending_.push_back(event);
            return true;
        case WaitResult::Resized:
            screenResized(backend_.size());
            return false;
        case WaitResult::Terminate:
            terminateRequested();
            return false;
        case WaitResult::Timeout:
        case WaitResult::InputExhausted:
            return false;
    }
    return false;
}

void Application::handleEvent(Event& event) {
    // The views come first, so cmQuit ends the program only if none of them has cleared it.
    Group::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

const Palette& Application::getPalette() const {
    return palette_;
}

void Application::setPalette(Palette palette) {
    palette_ = std::move(palette);
    invalidate();
}

void Application::draw() {
    if (statusLine) statusLine->update();
    Group::draw();
}

void Application::changeBounds(const Rect& bounds) {
    Group::changeBounds(bounds);
    invalidate();
}

// Does not test dirty_: blocking work will keep the loop from its next wait, so the screen must be
// brought up to date now.
void Application::flushScreen() {
    init();
    redrawScreen();
    updateCursor();
}

void Application::dropMouseEvents() {
    std::erase_if(pending_, [](const Event& e) { return (e.what & evMouse) != 0; });
    // Drains the backend until it has nothing more to give; what is not a mouse event joins the
    // queue behind the older events, so keys keep their order.
    for (;;) {
        Event event;
        switch (backend_.waitEvent(event, 0)) {
            case WaitResult::Event:
                if (!(event.what & evMouse)) pending_.push_back(event);
                continue;
            case WaitResult::Resized:
                screenResized(backend_.size());
                continue;
            case WaitResult::Terminate:
                terminateRequested();
                return;
            case WaitResult::Timeout:
            case WaitResult::InputExhausted:
                return;
        }
    }
}

void Application::redrawScreen() {
    // Blanked first so that nothing of the notice or of an earlier layout survives where the
    // drawing does not reach.
    for (int y = 0; y < screen_.height(); ++y)
        for (int x = 0; x < screen_.width(); ++x) screen_.at(x, y) = Cell{};
    if (screenTooSmall())
        drawTooSmallNotice();
    else
        draw();
    // Requests made while drawing are already on this screen.
    dirty_ = false;
    backend_.show(screen_);
}

void Application::drawTooSmallNotice() {
    const int w = screen_.width();
    const int h = screen_.height();
    if (w <= 0 || h <= 0) return;
    const auto lines = wrapText(tooSmallNotice(), w);
    // Two lines on ten rows start at row 4, and a 40-character line on 60 columns starts at column
    // 10. The lower bound of 0 makes text that is too long start at the edge and lose its end.
    int y = std::max(0, (h - static_cast<int>(lines.size())) / 2);
    for (const TextLine& line : lines) {
        if (y >= h) break;
        const int len = static_cast<int>(line.text.size());
        const int x0 = std::max(0, (w - len) / 2);
        for (int i = 0; i < len && x0 + i < w; ++i)
            screen_.at(x0 + i, y) =
                Cell{text::cp852ToUnicode(static_cast<std::uint8_t>(line.text[static_cast<std::size_t>(i)])),
                     0x07};
        ++y;
    }
}

std::string Application::tooSmallNotice() const {
    return std::string(kTooSmallNotice);
}

void Application::updateCursor() {
    if (screenTooSmall()) {
        backend_.setCursor({0, 0}, false, false);
        return;
    }
    // The deepest view of the focused chain shows the cursor, if it asks for one and nothing covers it.
    View* v = this;
    while (auto* g = dynamic_cast<Group*>(v)) {
        if (!g->current) break;
        v = g->current;
    }
    bool visible = v != this && (v->state & sfCursorVis) && v->getExtent().contains(v->cursor);
    Point where = visible ? v->makeGlobal(v->cursor) : Point{0, 0};
    if (visible) visible = v->globalClip().contains(where);
    // Climbs to the root, checking at each level the siblings that lie above. Looking only at the
    // view's own siblings would miss a window covering the one it sits in.
    for (View* level = v; visible && level->owner; level = level->owner) {
        const auto& siblings = level->owner->subviews();
        const int from = level->owner->indexOf(level);
        for (std::size_t i = static_cast<std::size_t>(from) + 1; i < siblings.size(); ++i) {
            View* above = siblings[i];
            if ((above->state & sfVisible) && above->mouseInView(where)) {
                visible = false;
                break;
            }
        }
    }
    backend_.setCursor(where, visible, visible && (v->state & sfCursorIns));
}

void Application::screenResized(Point newSize) {
    screen_.resize(newSize.x, newSize.y);
    const Point layout = layoutSize(newSize);
    // From 70×20 to 60×20 the layout stays 80×24 and the views keep their bounds, but the buffer
    // has changed, so a redraw is requested in either case.
    if (layout != size) changeBounds(Rect({0, 0}, layout));
    invalidate();
}

void Application::terminateRequested() {
    endAllModalLoops(cmQuit);
}

void Application::endAllModalLoops(std::uint16_t appCommand) {
    // With no loop running the flag must stay clear, or it would end the next loop to start.
    if (!currentModal()) return;
    ending_ = true;
    endCommand_ = appCommand;
    endInnermostLoop();
}

bool Application::endInnermostLoop() {
    if (!ending_) return false;
    Group* top = currentModal();
    if (!top) {
        ending_ = false;
        return false;
    }
    top->endModal(top == this ? endCommand_ : cmCancel);
    return true;
}

Window* Application::insertWindow(std::unique_ptr<Window> window) {
    init();
    if (!window || !deskTop) return nullptr;
    // The window is asked first, so the desktop need not give up the focus for a window that is
    // refused anyway.
    if (!window->valid(cmValid) || !deskTop->valid(cmReleasedFocus)) return nullptr;
    return deskTop->insert(std::move(window));
}

// data must match the record layout of the dialog's setData and getData, as its size is not passed
// along. After a cancel it is not written back.
std::uint16_t Application::executeDialog(Dialog& dialog, void* data) {
    init();
    if (!deskTop || !dialog.valid(cmValid)) return cmCancel;
    if (data) dialog.setData(data);
    std::uint16_t result = deskTop->execView(&dialog);
    if (data && result != cmCancel) dialog.getData(data);
    return result;
}

void Application::deferDestroy(std::unique_ptr<View> view) {
    graveyard_.push_back(std::move(view));
}

}  // namespace tv
