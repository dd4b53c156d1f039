#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "roster/duty_collection.h"
#include "sys/clock.h"
#include "sys/result.h"

namespace schedule {

// Which days a rotation runs on: every day, Monday to Friday that are not public holidays, or Saturdays,
// Sundays and public holidays. One rotation of each of the last two kinds together fill every day.
enum class RotationDays { All, WorkingDays, DaysOff };

// The words of the command line and the dialog: "wszystkie", "robocze", "wolne".
std::string_view rotationDaysWord(RotationDays days);
bool rotationDaysFromWord(std::string_view word, RotationDays& days);

inline constexpr std::size_t kMaxRotationYears = 20;

struct Rotation {
    std::vector<std::string> pharmacies;  // in their order round the cycle, code page 852
    std::size_t start = 0;                // index of the pharmacy that takes the first duty
    std::size_t perDuty = 1;              // how many pharmacies share one duty
    int daysPerDuty = 1;                  // chosen days one duty lasts: 1 daily, 7 weekly
    sys::Date first;
    sys::Date last;
    RotationDays days = RotationDays::All;
    std::uint8_t mode = 0;  // the operating mode the lines are laid out for
};

// What a rotation makes: one duty per period in date order, its lines placed as the duty editor places
// chosen pharmacies, as a roster of their own that the roster's comparisons and merges take whole.
struct RotationDuties {
    roster::DutyCollection duties;
    // Names that were longer than the lines hold (40 characters in mode 2, 80 in mode 4) and were cut.
    std::vector<std::string> cutNames;
};

// The largest number of pharmacies on one duty in a mode: 4 in mode 2, 2 in mode 4.
std::size_t maxPharmaciesPerDuty(std::uint8_t mode);

// The code of the refusal of a period that holds no day of the rotation's kind: a rotation without a
// duty would change nothing and look done.
inline constexpr int kNoRotationDay = ENODATA;

// Checks the rotation and makes its duties; an impossible one gives the reason (code page 852) and nothing.
sys::Result<RotationDuties> makeRotation(const Rotation& rotation);

}  // namespace schedule
