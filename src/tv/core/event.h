/*
 * Describes one input or message event as a plain value that can be copied. The what field holds
 * the event kind and tells which payload counts: mouse, keyDown or message. The payloads lie side
 * by side rather than in a union, so those that don't belong to the kind just keep their defaults.
 * The static makers set what and its payload together.
 */
#pragma once

#include <cstdint>

#include "tv/core/geometry.h"

namespace tv {

// Event kinds.
inline constexpr std::uint16_t evNothing = 0x0000;
inline constexpr std::uint16_t evMouseDown = 0x0001;
inline constexpr std::uint16_t evMouseUp = 0x0002;
inline constexpr std::uint16_t evMouseMove = 0x0004;
inline constexpr std::uint16_t evMouseAuto = 0x0008;
inline constexpr std::uint16_t evKeyDown = 0x0010;
inline constexpr std::uint16_t evCommand = 0x0100;
inline constexpr std::uint16_t evBroadcast = 0x0200;

// The four mouse kinds ORed together, so what & evMouse is nonzero for each of them.
inline constexpr std::uint16_t evMouse = 0x000F;
inline constexpr std::uint16_t evKeyboard = 0x0010;

// Mouse buttons.
inline constexpr std::uint8_t mbLeftButton = 0x01;
inline constexpr std::uint8_t mbRightButton = 0x02;

struct MouseEvent {
    Point where;  // screen coordinates until a view converts them with makeLocal
    std::uint8_t buttons = 0;
    bool doubleClick = false;
};

struct KeyEvent {
    std::uint16_t keyCode = 0;  // BIOS key word: scan code high, code page 852 character low

    // The low byte is 0 for keys without a character: kbEnter (0x1C0D) gives 0x0D, kbF1 (0x3B00)
    // gives 0.
    std::uint8_t charCode() const { return static_cast<std::uint8_t>(keyCode & 0xFF); }
};

struct MessageEvent {
    std::uint16_t command = 0;
    void* infoPtr = nullptr;  // owned by the sender, valid only while the event is handled
};

struct Event {
    std::uint16_t what = evNothing;
    MouseEvent mouse;
    KeyEvent keyDown;
    MessageEvent message;

    static Event key(std::uint16_t code) {
        Event e;
        e.what = evKeyDown;
        e.keyDown.keyCode = code;
        return e;
    }
    // The caller passes the kind, so the same maker serves evCommand and evBroadcast.
    static Event command(std::uint16_t what, std::uint16_t cmd, void* info = nullptr) {
        Event e;
        e.what = what;
        e.message.command = cmd;
        e.message.infoPtr = info;
        return e;
    }
    static Event mouseEvent(std::uint16_t what, Point where, std::uint8_t buttons = mbLeftButton,
                            bool doubleClick = false) {
        Event e;
        e.what = what;
        e.mouse.where = where;
        e.mouse.buttons = buttons;
        e.mouse.doubleClick = doubleClick;
        return e;
    }
};

}  // namespace tv
