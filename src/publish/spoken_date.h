#pragma once

#include <string>

#include "publish/published_duty.h"

namespace publish {

// A day as people say it, UTF-8: "poniedziałek, 4 stycznia 2027".
std::string spokenDay(Day day);

// A duty's period as people say it: one day as spokenDay does, several as
// "od poniedziałku 4 stycznia do niedzieli 10 stycznia 2027" (the weekdays and months in the forms that
// follow "od" and "do"), the year said twice when the period crosses into the next one.
std::string spokenPeriod(Day from, Day to);

}  // namespace publish
