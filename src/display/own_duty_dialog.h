#pragma once

#include <optional>

#include "display/own_duty_text.h"
#include "tv/core/geometry.h"

namespace display {

inline const tv::Rect kOwnDutyDialogBounds(13, 6, 68, 20);

// The dialog "Ustalenie własnego dyżuru": shows the own-duty text, and "Zapisz" writes it back in
// capitals. A file that cannot be read or written is reported, and the old file is kept.
void EditOwnDuty();

// The own-duty text, or nothing after telling the user why its file could not be read.
std::optional<OwnDutyText> readOwnDutyOrTell();

}  // namespace display
