#pragma once

#include <optional>
#include <string>

#include "roster/duty_collection.h"
#include "sys/clock.h"

namespace schedule {

// Fewer days of duties than this after today, and the roster is about to end.
inline constexpr int kRosterEndWarningDays = 14;

// A roster that runs out: it ends soon, or its last duty's period is over, so nothing the board, the
// door notice or the web page shows is the duty in force any more.
struct RosterEnd {
    enum class Kind { EndsSoon, Ended };
    Kind kind = Kind::EndsSoon;
    sys::Date lastDay;  // the last day a duty of the roster is in force (schedule::lastDutyPeriod)
};

// What to say of the roster's end on the day: none while at least kRosterEndWarningDays days of duties
// remain after it, and for a roster with fewer than two duties on real dates.
std::optional<RosterEnd> rosterEndOn(const roster::DutyCollection& duties, const sys::Date& today);

// One line, UTF-8: "Lista dyżurów kończy się 06.01.2027: dopisz następne dyżury".
std::string rosterEndText(const RosterEnd& end);

}  // namespace schedule
