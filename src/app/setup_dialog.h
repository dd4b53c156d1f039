#pragma once

#include "tv/views/dialog.h"
#include "tv/views/radio_buttons.h"

namespace app {

// Asks for the serial port and the operating mode when no settings file could be opened.
class SetupDialog : public tv::Dialog {
  public:
    SetupDialog();

    // Stores the chosen port and mode in the application's fields and the mode in force, and marks the
    // settings for writing at shutdown.
    void takeValues() const;

    tv::RadioButtons* portButtons = nullptr;  // COM1, COM2
    tv::RadioButtons* modeButtons = nullptr;  // one line, two lines per pharmacy

    static inline const tv::Rect kBounds{10, 7, 61, 17};
};

// Runs the setup dialog on the desktop and takes its values whichever way it was closed: the
// settings are never left unset.
void runSetupDialog();

}  // namespace app
