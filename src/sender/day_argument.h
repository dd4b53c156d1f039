#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "roster/duty_record.h"
#include "sys/clock.h"

namespace sender {

// A day as typed on the command line: exactly DD.MM.RRRR with a day that exists in that month, years
// 0001-9999. None for anything else.
std::optional<sys::Date> parseDay(std::string_view text);

// DD.MM.RRRR with leading zeros. Duty dates are never validated, so any numbers are printed as they are.
std::string formatDay(const sys::Date& day);
std::string formatDay(const roster::DutyDate& date);

}  // namespace sender
