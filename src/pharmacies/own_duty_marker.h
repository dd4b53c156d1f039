#pragma once

#include <string_view>

#include "text/cp852.h"

namespace pharmacies {

namespace marker_text {
using namespace text::literals;
inline constexpr std::string_view kText = "DYŻUR WŁASNY"_cp;
}  // namespace marker_text

// The reserved name of the pharmacy's own duty: it sorts first, cannot be deleted or renamed, and makes
// the duty editor and the send use the own-duty text. Always compared as the whole name, exactly.
inline constexpr std::string_view OwnDutyMarker = marker_text::kText;

inline bool isOwnDutyMarker(std::string_view name) {
    return name == OwnDutyMarker;
}

}  // namespace pharmacies
