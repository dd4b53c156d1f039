#pragma once

#include "tv/core/geometry.h"

namespace display {

inline const tv::Rect kOwnDutyDialogBounds(13, 6, 68, 20);

// The dialog "Ustalenie własnego dyżuru": shows the own-duty text, and "Zapisz" writes it back in
// capitals. A file that cannot be read or written is reported, and the old file is kept.
void EditOwnDuty();

}  // namespace display
