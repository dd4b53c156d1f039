/*
 * Draws a push button and turns clicks, keys and broadcasts into a call of press, which sends the
 * command. handleEvent tracks the mouse until it is released and keeps the pressed look in down_,
 * which draw reads. Focus changes arrive through setState and move the default role by broadcasts
 * to the owner: flags holds the permanent role, amDefault the one in force now.
 */
#include "tv/views/button.h"

#include <cctype>

#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/group.h"

namespace tv {

// Only the first tilde counts: "~s~ave" gives S, and a title without a tilde, or with nothing
// after it, gives 0. Bytes from 0x80 up are code page 852 letters that toupper cannot be relied on
// to convert, so they stay as they are.
char hotKey(std::string_view title) {
    auto tilde = title.find('~');
    if (tilde == std::string_view::npos || tilde + 1 >= title.size()) return 0;
    auto c = static_cast<unsigned char>(title[tilde + 1]);
    return c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
}

Button::Button(const Rect& bounds, std::string_view aTitle, std::uint16_t aCommand, std::uint8_t aFlags)
    : View(bounds), title(aTitle), command(aCommand), flags(aFlags), amDefault((aFlags & bfDefault) != 0) {
    // The processing options let the button see keys while another view has the focus, which its
    // hot letter needs; the broadcast bit lets in cmDefault and the grab and release commands.
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

namespace {
// The button's palette entries: the face of each state, the hot letters on it, the shadow.
constexpr std::uint8_t cpNormal = 1;
constexpr std::uint8_t cpDefault = 2;
constexpr std::uint8_t cpSelected = 3;
constexpr std::uint8_t cpDisabled = 4;
constexpr std::uint8_t cpHotLetter = 5;
constexpr std::uint8_t cpDefaultHotLetter = 6;
constexpr std::uint8_t cpSelectedHotLetter = 7;
constexpr std::uint8_t cpShadow = 8;
}  // namespace

const Palette& Button::getPalette() const {
    static const Palette p{10, 11, 12, 13, 14, 14, 14, 15};
    return p;
}

void Button::draw() {
    drawState(down_);
}

void Button::drawState(bool down) {
    std::uint16_t cButton;
    // Disabled overrides everything. Otherwise the selected face beats the default one, and both
    // need sfActive.
    if (state & sfDisabled) {
        cButton = getColor(colorPair(cpDisabled, cpDisabled));
    } else {
        cButton = getColor(colorPair(cpNormal, cpHotLetter));
        if (state & sfActive) {
            if (state & sfSelected)
                cButton = getColor(colorPair(cpSelected, cpSelectedHotLetter));
            else if (amDefault)
                cButton = getColor(colorPair(cpDefault, cpDefaultHotLetter));
        }
    }
    const auto lo = static_cast<std::uint8_t>(cButton & 0xFF);
    const auto hi = static_cast<std::uint8_t>(cButton >> 8);
    const auto shadow = static_cast<std::uint8_t>(getColor(cpShadow));
    // The last column and the bottom row belong to the shadow. A 10×2 button has a bar 9 cells
    // wide and its title in row 0.
    const int s = size.x - 1;
    const int titleRow = size.y / 2 - 1;
    DrawBuffer b(size.x);
    for (int y = 0; y + 1 < size.y; ++y) {
        b.moveChar(0, U' ', lo, size.x);
        int start;
        if (down) {
            // Pressed: the bar sits one cell to the right, over its shadow.
            b.putAttribute(0, shadow);
            start = 1;
        } else {
            b.putAttribute(s, shadow);
            b.putChar(s, y == 0 ? U'▄' : U'█');
            start = 0;
        }
        if (y == titleRow) {
            const int len = cstrLen(title);
            // With s = 9 a two-character title starts at column 4; start then shifts it by one
            // while the button is pressed.
            int at = (flags & bfLeftJust) ? 1 : (s - len + 1) / 2;
            if (at < 1) at = 1;
            b.moveCStr(start + at, title, lo, hi);
        }
        writeLine(0, y, size.x, 1, b);
    }
    if (size.y > 0) {
        b.moveChar(0, U' ', shadow, size.x);
        if (!down) b.moveChar(1, U'▀', shadow, s);
        writeLine(0, size.y - 1, size.x, 1, b);
    }
}

void Button::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            Rect clickRect = getExtent();
            clickRect.b.x -= 1;  // not the shadow column
            clickRect.b.y -= 1;
            // A button one cell wide or high has nothing left without its shadow, so all of it
            // becomes clickable.
            if (clickRect.empty()) clickRect = getExtent();
            // The body runs before the first wait, so the press shows at once; sliding off and
            // back again toggles the look.
            do {
                bool inside = clickRect.contains(makeLocal(event.mouse.where));
                if (inside != down_) {
                    down_ = inside;
                    drawView();
                }
            } while (mouseEvent(event, evMouseMove | evMouseAuto));
            // Only a real release inside the bar counts; if tracking ended for another reason,
            // nothing is pressed.
            bool released = event.what == evMouseUp && clickRect.contains(makeLocal(event.mouse.where));
            if (down_) {
                down_ = false;
                drawView();
            }
            if (released) press();
            clearEvent(event);
            break;
        }
        case evKeyDown: {
            const char c = hotKey(title);
            const std::uint16_t key = event.keyDown.keyCode;
            const auto ch = event.keyDown.charCode();
            const bool altHot = c != 0 && key == altKeyFor(c);
            // A plain letter counts only in the owner's post-process phase, after the focused view
            // has had the key, so typing into an input field does not press buttons.
            const bool plainHot = c != 0 && owner && owner->phase == Phase::postProcess && ch != 0 &&
                                  static_cast<char>(ch < 0x80 ? std::toupper(ch) : ch) == c;
            const bool space = (state & sfFocused) && ch == ' ';
            if (altHot || plainHot || space) {
                press();
                clearEvent(event);
            }
            break;
        }
        case evBroadcast:
            switch (event.message.command) {
                case cmDefault:
                    // Clearing the event keeps a second button from answering the same broadcast.
                    if (amDefault && !(state & sfDisabled)) {
                        press();
                        clearEvent(event);
                    }
                    break;
                case cmGrabDefault:
                case cmReleaseDefault:
                    if (flags & bfDefault) {
                        amDefault = event.message.command == cmReleaseDefault;
                        drawView();
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void Button::setState(std::uint16_t aState, bool enable) {
    View::setState(aState, enable);
    if (aState & sfFocused) makeDefault(enable);
}

void Button::makeDefault(bool enable) {
    // The permanent default needs no borrowed role, and its own grab broadcast would switch it
    // off.
    if (flags & bfDefault) return;
    // A focused button is the one Enter presses; the real default button steps back meanwhile.
    message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault = enable;
    drawView();
}

void Button::press() {
    // The broadcast is delivered before press returns, while the command event is queued for a
    // later turn of the event loop.
    if (flags & bfBroadcast)
        message(owner, evBroadcast, command, this);
    else
        putEvent(Event::command(evCommand, command, this));
}

}  // namespace tv
