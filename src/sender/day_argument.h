#pragma once

#include <string>

#include "roster/duty_record.h"
#include "sys/clock.h"

namespace sender {

// DD.MM.RRRR with leading zeros. Duty dates are never validated, so any numbers are printed as they are.
std::string formatDay(const sys::Date& day);
std::string formatDay(const roster::DutyDate& date);

}  // namespace sender
