#pragma once

#include <string>

#include "tv/views/dialog.h"
#include "tv/views/input_line.h"

namespace app {

// "Godziny dyżuru": the hour at which one day's duty hands over to the next, and the duty hours the
// printed and published forms show. OK refuses a change hour that is no hour, and the dialog stays open.
class DutyHoursDialog : public tv::Dialog {
  public:
    // The values as the settings file has them, code page 852.
    DutyHoursDialog(const std::string& changeHour, const std::string& dutyHours);

    bool valid(std::uint16_t command) override;

    tv::InputLine* ChangeInput = nullptr;
    tv::InputLine* HoursInput = nullptr;

    static inline const tv::Rect kBounds{8, 6, 72, 18};
};

// Runs the dialog over the settings file at path and writes what OK gave there at once, so the sender
// reads the new hour from its next run; the program's own duty in force follows it too. When the setup
// dialog ran and its choice was not yet written, it goes into the file with them.
void editDutyHours(const std::string& path);

}  // namespace app
