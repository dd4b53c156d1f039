#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sys/clock.h"

namespace shared {

// The hour at which one day's duty hands over to the next day's: a 24-hour duty runs from 8:00 to 8:00.
struct ChangeHour {
    int hour = 8;  // 0-23
    int minute = 0;
    bool operator==(const ChangeHour&) const = default;
};
inline constexpr ChangeHour kDefaultChangeHour{};

// "8:00", "08:00", "20:30", blanks around it allowed: an hour 0-23, a colon and two digits of minutes.
// None for anything else.
std::optional<ChangeHour> parseChangeHour(std::string_view text);
// "8:00", "20:30": the form the settings file keeps.
std::string changeHourText(ChangeHour change);

// The date a moment belongs to when each day starts at the change hour: before it the previous day's
// duty is still in force. At 03:00 on 5 January with 8:00 that is 4 January; at 8:00 it is 5 January.
// The wall clock decides, so on the days the clocks move an hour the change still comes at its hour.
sys::Date dutyDayAt(const sys::LocalTime& moment, ChangeHour change);

// The change hour of the program's own run: the settings file's, or the one the user just set.
extern ChangeHour ChangeHourInForce;
// The date whose duty is in force now by the program's clock and ChangeHourInForce.
sys::Date dutyDayNow();

}  // namespace shared
