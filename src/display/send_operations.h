#pragma once

#include <cstdint>

#include "display/send_lines.h"
#include "tv/core/geometry.h"

namespace display {

class DutyEditorWindow;

// The progress box shown on the desktop while frames go out.
inline const tv::Rect kProgressBoxBounds(30, 8, 50, 14);
// The dialog in which a free text is typed.
inline const tv::Rect kSendTextBounds(13, 6, 64, 20);

// Sends the non-empty lines to the board on the port of the settings, with the progress box on the
// screen meanwhile, and tells the user when the port did not take the last frame or another program
// holds the port.
void SendLines(const SendLinesText& lines, std::uint8_t base);

// Sends the duty shown in the editor, or the own-duty text when its first line is the own-duty marker.
// The editor's date and lines become CurrentDuty even when nothing is sent for want of a full date.
void SendDuty(DutyEditorWindow& editor);
// Asks for up to four lines of free text and sends them in capitals.
void SendText(DutyEditorWindow& editor);
// Sends the own-duty text from its file.
void SendOwnDuty();

}  // namespace display
