#pragma once

#include <string>

#include "publish/schedule_rows.h"
#include "sys/result.h"

namespace publish {

// The schedule as a table on A4 portrait pages, a row per day, the title and the column heads on every
// page, weekends and holidays shaded and named.
sys::Result<std::string> renderSchedulePdf(const Schedule& schedule);

}  // namespace publish
