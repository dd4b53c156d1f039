#pragma once

#include <string>
#include <string_view>

#include "publish/schedule_rows.h"

namespace publish {

// Text made safe inside HTML elements and quoted attributes.
std::string escapeHtml(std::string_view utf8);

// The schedule as one standalone UTF-8 HTML5 page in Polish: no scripts, nothing from outside, the style
// inline, readable on a phone and printable with the column heads on every sheet.
std::string renderScheduleHtml(const Schedule& schedule);

}  // namespace publish
