#pragma once

#include "publish/schedule_rows.h"

namespace publish {

// Poland's public holidays by name (UTF-8), for marking the days of a schedule.
HolidayNames polishHolidayNames();

}  // namespace publish
