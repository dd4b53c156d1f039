#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "roster/duty_record.h"

namespace display {

// The lines of a duty being composed and the line (0-3) the next chosen pharmacy goes to.
struct LinePlacement {
    std::array<std::string, roster::kLineCount> lines;
    std::size_t selected = 0;
};

enum class PlacementEnd {
    NotPlaced,  // no operating mode: nothing changed
    Placed,     // a line is still free; the selection is on the first free one
    Full,       // every line (mode 2) or both pairs (mode 4) are taken
    OwnDuty,    // the own-duty marker took line 1 and emptied the others
};

// Places a chosen pharmacy's name as choosing it in the duty editor does. Mode 2: one name per line, cut
// to 40 characters, into the selected line; then the selection goes to the lowest empty line. Mode 4: one
// name per pair of lines, its first 40 characters in the first line of the selected pair and the 41st to
// 80th (or 20 blanks) in the second; then to the first empty pair. The own-duty marker empties the other
// lines, and a line 1 holding it is replaced first.
PlacementEnd placePharmacyName(LinePlacement& placement, std::string_view name, std::uint8_t mode);

}  // namespace display
