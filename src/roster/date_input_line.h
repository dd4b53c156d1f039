#pragma once

#include <cstddef>
#include <cstdint>

#include "roster/duty_record.h"
#include "tv/views/input_line.h"

namespace roster {

// A date typed as day, month and year (" 5. 3.2024"). Its data is a DutyDate, not the text: setting it
// formats the date, getting it reads the three numbers back from their fixed places, with no check
// that they make a calendar date. Every owner creates it with room for the 10 characters of a date.
class DateInputLine : public tv::InputLine {
  public:
    DateInputLine(const tv::Rect& bounds, int maxLen);

    std::size_t dataSize() override;
    void getData(void* rec) override;
    // Leaves the text unselected: the owner shows the line when it next draws.
    void setData(const void* rec) override;
    // A date line never stops its dialog from closing.
    bool valid(std::uint16_t command) override;
};

}  // namespace roster
