#pragma once

#include <cstdint>
#include <string_view>

#include "tv/core/geometry.h"

namespace tv {

// Kinds of message box (the low two bits choose the title).
inline constexpr std::uint16_t mfWarning = 0x0000;
inline constexpr std::uint16_t mfError = 0x0001;
inline constexpr std::uint16_t mfInformation = 0x0002;
inline constexpr std::uint16_t mfConfirmation = 0x0003;

// Buttons.
inline constexpr std::uint16_t mfYesButton = 0x0100;
inline constexpr std::uint16_t mfNoButton = 0x0200;
inline constexpr std::uint16_t mfOKButton = 0x0400;
inline constexpr std::uint16_t mfCancelButton = 0x0800;
inline constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
inline constexpr std::uint16_t mfOKCancel = mfOKButton | mfCancelButton;

// The size of a message box centred on the desktop.
inline constexpr Point kMessageBoxSize{40, 9};

// Shows a modal message box on the desktop and returns the command of the button pressed
// (cmOK, cmYes, cmNo, cmCancel; Esc and the close mark give cmCancel). The text is code page 852.
std::uint16_t messageBox(std::string_view cp852Text, std::uint16_t options);
std::uint16_t messageBoxRect(const Rect& bounds, std::string_view cp852Text, std::uint16_t options);
// The error box with one OK button that reports a failure to the user.
inline void errorBox(std::string_view cp852Text) {
    messageBox(cp852Text, mfError | mfOKButton);
}

}  // namespace tv
