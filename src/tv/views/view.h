#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tv/core/event.h"
#include "tv/core/geometry.h"
#include "tv/core/palette.h"
#include "tv/core/screen_buffer.h"

namespace tv {

class Group;

// View state flags.
inline constexpr std::uint16_t sfVisible = 0x0001;
inline constexpr std::uint16_t sfCursorVis = 0x0002;
inline constexpr std::uint16_t sfCursorIns = 0x0004;
inline constexpr std::uint16_t sfShadow = 0x0008;
inline constexpr std::uint16_t sfActive = 0x0010;
inline constexpr std::uint16_t sfSelected = 0x0020;
inline constexpr std::uint16_t sfFocused = 0x0040;
inline constexpr std::uint16_t sfDragging = 0x0080;
inline constexpr std::uint16_t sfDisabled = 0x0100;
inline constexpr std::uint16_t sfModal = 0x0200;
inline constexpr std::uint16_t sfExposed = 0x0800;

// View options.
inline constexpr std::uint16_t ofSelectable = 0x0001;
inline constexpr std::uint16_t ofTopSelect = 0x0002;
inline constexpr std::uint16_t ofFirstClick = 0x0004;
inline constexpr std::uint16_t ofPreProcess = 0x0010;
inline constexpr std::uint16_t ofPostProcess = 0x0020;
inline constexpr std::uint16_t ofCenterX = 0x0100;
inline constexpr std::uint16_t ofCenterY = 0x0200;

// Grow modes: which edges follow the owner when it changes size.
inline constexpr std::uint8_t gfGrowLoX = 0x01;
inline constexpr std::uint8_t gfGrowLoY = 0x02;
inline constexpr std::uint8_t gfGrowHiX = 0x04;
inline constexpr std::uint8_t gfGrowHiY = 0x08;
inline constexpr std::uint8_t gfGrowAll = 0x0F;
inline constexpr std::uint8_t gfGrowRel = 0x10;

// Drag modes.
inline constexpr std::uint8_t dmDragMove = 0x01;
inline constexpr std::uint8_t dmDragGrow = 0x02;
inline constexpr std::uint8_t dmLimitLoY = 0x20;

// Help contexts.
inline constexpr std::uint16_t hcNoContext = 0;
inline constexpr std::uint16_t hcDragging = 1;

// Events that go to the view under the mouse, and events that go along the focused chain.
inline constexpr std::uint16_t positionalEvents = evMouse;
inline constexpr std::uint16_t focusedEvents = evKeyboard | evCommand;

// The base of everything on the screen. Coordinates are relative to the owner; the application draws
// the whole tree into one screen buffer when a redraw was asked for, so views only describe their cells.
class View {
  public:
    explicit View(const Rect& bounds);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The classic public fields.
    Group* owner = nullptr;
    Point origin;
    Point size;
    Point cursor;
    std::uint8_t growMode = 0;
    std::uint8_t dragMode = dmLimitLoY;
    std::uint16_t helpCtx = hcNoContext;
    std::uint16_t state = sfVisible;
    std::uint16_t options = 0;
    std::uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

    // Overridable operations.
    virtual void draw();
    virtual void handleEvent(Event& event);
    // The view's palette; an empty palette passes colour numbers on to the owner unchanged.
    virtual const Palette& getPalette() const;
    virtual std::size_t dataSize();
    virtual void getData(void* rec);
    virtual void setData(const void* rec);
    virtual bool valid(std::uint16_t command);
    virtual void setState(std::uint16_t aState, bool enable);
    virtual void sizeLimits(Point& min, Point& max);
    virtual void changeBounds(const Rect& bounds);
    virtual void endModal(std::uint16_t command);
    virtual std::uint16_t execute();
    virtual std::uint16_t getHelpCtx();
    virtual void getEvent(Event& event);
    virtual void putEvent(const Event& event);
    virtual bool eventAvail();

    // Geometry.
    Rect getExtent() const { return Rect({0, 0}, size); }
    Rect getBounds() const { return Rect(origin, origin + size); }
    void setBounds(const Rect& bounds);
    void locate(Rect bounds);  // moves and resizes within the size limits, asking for a redraw
    void calcBounds(Rect& bounds, Point delta);
    Point makeGlobal(Point local) const;
    Point makeLocal(Point global) const;
    bool mouseInView(Point globalWhere) const;
    bool containsMouse(const Event& event) const;
    // Pulls events until one of the kinds in mask (or a release) arrives; false when the button was
    // released or no more input can come. Used while a button is held.
    bool mouseEvent(Event& event, std::uint16_t mask);

    void clearEvent(Event& event);
    bool getState(std::uint16_t aState) const { return (state & aState) == aState; }
    void select();
    // Selects this view and every owner up the chain, so focusing a control also selects its window.
    bool focus();
    void show();
    void hide();
    bool exposed() const;
    // Asks for the screen to be redrawn; the application redraws every view before its next wait.
    void drawView();
    void makeFirst();  // brings the view to the top of its owner's views
    void putInFrontOf(View* target);

    // Colours: mapColor resolves one index through the owner chain up to the application's palette
    // (kErrorAttr when an index is out of range); getColor maps the low byte and the high byte of a pair.
    std::uint16_t getColor(std::uint16_t color);
    std::uint8_t mapColor(std::uint8_t index);

    // Writing cells into the screen, clipped to the view and each of its owners. Colours are indices of
    // the view's palette; strings are code page 852.
    void writeBuf(int x, int y, int w, int h, const DrawBuffer& buf);   // rows of w cells, one after another
    void writeLine(int x, int y, int w, int h, const DrawBuffer& buf);  // the same row h times

    void setCursor(int x, int y);
    void hideCursor();
    void blockCursor();

    View* topView();          // the innermost view running a modal loop
    Rect globalClip() const;  // the part of the screen the view may write to (empty when hidden)
    // The screen the tree draws into; only the application (the root) has one.
    virtual ScreenBuffer* screenBuffer() { return nullptr; }
    ScreenBuffer* targetScreen();

  private:
    void writeCells(int x, int y, int w, const Cell* cells);
};

// Delivers a message to receiver at once and returns the view that handled it (the one whose
// clearEvent ended it), or nullptr when none did: a view answers a question by handling it.
View* message(View* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr);

}  // namespace tv
