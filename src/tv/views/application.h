#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tv/core/backend.h"
#include "tv/views/group.h"

namespace tv {

class Desktop;
class Dialog;
class MenuBar;
class StatusLine;
class Window;

// The smallest screen the program's layout fits (the default size of most terminal programs); below it a
// notice replaces the views.
inline constexpr Point kMinScreenSize{80, 24};

// The whole screen: menu bar on the top row, desktop in between, status line on the bottom row.
// A derived application calls init() at the end of its constructor (virtual factories do not dispatch
// from a base constructor); run() calls it too when nobody did.
class Application : public Group {
  public:
    explicit Application(Backend& backend);
    ~Application() override;

    MenuBar* menuBar = nullptr;
    StatusLine* statusLine = nullptr;
    Desktop* deskTop = nullptr;

    Backend& backend() { return backend_; }

    // Builds the menu bar, the desktop and the status line through the factories; once.
    void init();
    // Runs the event loop until cmQuit ends it (returns cmQuit). With a scripted backend that has no
    // more events, every running modal loop is ended (dialogs with cmCancel) and run returns cmCancel.
    virtual std::uint16_t run();

    void getEvent(Event& event) override;
    void putEvent(const Event& event) override;
    bool eventAvail() override;
    void handleEvent(Event& event) override;
    const Palette& getPalette() const override;
    // Replaces the palette (tests use an identity palette to check colour indices).
    void setPalette(Palette palette);
    void draw() override;
    void changeBounds(const Rect& bounds) override;

    ScreenBuffer* screenBuffer() override { return &screen_; }
    const ScreenBuffer& screen() const { return screen_; }
    // Redraws what asked for it and hands the screen to the backend now (before blocking work).
    void flushScreen();
    // After blocking work (a send): the mouse events that arrived meanwhile are dropped, as a program that
    // never looked at the mouse while it was busy would have lost them; keys stay queued, as a keyboard
    // buffer keeps them.
    void dropMouseEvents();
    void invalidate() { dirty_ = true; }
    bool screenTooSmall() const;

    // The guarded insertion: the window goes onto the desktop only if it is valid and the focus may
    // move; otherwise it is destroyed and nullptr returned.
    Window* insertWindow(std::unique_ptr<Window> window);
    // Runs a dialog the caller owns on the desktop: setData(data) before, getData(data) after unless
    // cancelled. Returns the command that ended it.
    std::uint16_t executeDialog(Dialog& dialog, void* data = nullptr);

    // A view taken off the screen from inside its own event handler is destroyed here, after the event.
    void deferDestroy(std::unique_ptr<View> view);
    // True while the running modal loops are being ended (terminal gone or no more scripted input).
    bool endingModalLoops() const { return ending_; }
    // The outermost modal loop has returned: input is read normally again.
    void modalLoopsFinished() { ending_ = false; }

  protected:
    virtual std::unique_ptr<MenuBar> initMenuBar(Rect r);
    virtual std::unique_ptr<StatusLine> initStatusLine(Rect r);
    virtual std::unique_ptr<Desktop> initDesktop(Rect r);
    // The backend reports that the program must end (SIGTERM, SIGHUP, terminal gone). By default every
    // modal loop ends: dialogs with cmCancel, the application with cmQuit.
    virtual void terminateRequested();
    // Ends every running modal loop, innermost first: dialogs with cmCancel, the application with
    // appCommand. Each loop ends in endInnermostLoop, one per turn of the loops, as each returns.
    void endAllModalLoops(std::uint16_t appCommand);
    // The terminal changed size.
    virtual void screenResized(Point newSize);
    // What a terminal too small for the layout shows (code page 852, paragraphs split at LF). Alt-X and
    // Ctrl-C there end the program as terminateRequested does.
    virtual std::string tooSmallNotice() const;

  private:
    // While the loops are being ended: ends the innermost running one (the one rule for every way the
    // loops end) and says so; false once none is left.
    bool endInnermostLoop();
    void redrawScreen();
    void drawTooSmallNotice();
    void updateCursor();
    bool statusLineTakes(const Event& event);

    Backend& backend_;
    ScreenBuffer screen_;
    Palette palette_;
    std::deque<Event> pending_;
    std::vector<std::unique_ptr<View>> graveyard_;
    bool initialized_ = false;
    bool dirty_ = true;
    bool ending_ = false;
    std::uint16_t endCommand_ = 0;
    Application* previous_;  // the one application() gave before this one (tests nest them)
};

// The running application and its desktop (nullptr when there is none).
Application* application();
Desktop* desktop();
// Runs a view the caller owns (a dialog) modally on the desktop; cmCancel when there is no desktop.
std::uint16_t execOnDesktop(View& view);

// The classic application palette: attribute bytes of entries 1..63.
const Palette& appPalette();
// A palette of count entries mapping each index to itself.
Palette identityPalette(int count = 63);

}  // namespace tv
