/*
 * Puts a chosen name into a LinePlacement and moves its selection on, so that repeated choices
 * fill the free lines in turn. placePharmacyName brings the selection into range, then the mode
 * picks one of two placers. Both test the name for the own-duty marker before they write, and hand
 * that case to markOwnDuty.
 */
#include "display/pharmacy_placement.h"

#include "pharmacies/own_duty_marker.h"
#include "shared/program_state.h"

namespace display {

namespace {

// The second line of a pharmacy whose name fits in one line, in two-line mode.
constexpr std::size_t kPairSecondPartBlanks = 20;

PlacementEnd markOwnDuty(LinePlacement& p) {
    p.lines = {std::string(pharmacies::OwnDutyMarker), {}, {}, {}};
    p.selected = 0;
    return PlacementEnd::OwnDuty;
}

PlacementEnd placeOnePerLine(LinePlacement& p, std::string_view chosen) {
    const std::string_view name = chosen.substr(0, roster::kLineLength);
    if (pharmacies::isOwnDutyMarker(name)) return markOwnDuty(p);
    if (pharmacies::isOwnDutyMarker(p.lines[0])) p.selected = 0;
    p.lines[p.selected] = std::string(name);
    bool anyEmpty = false;
    // Runs from the last line down, so the lowest empty line is stored last and wins: with 1 and 3
    // empty, selected becomes 3, then 1. With none empty it stays on the line just written, which
    // the next name replaces.
    for (std::size_t i = roster::kLineCount; i-- > 0;) {
        if (p.lines[i].empty()) {
            p.selected = i;
            anyEmpty = true;
        }
    }
    return anyEmpty ? PlacementEnd::Placed : PlacementEnd::Full;
}

PlacementEnd placeOnePerPair(LinePlacement& p, std::string_view name) {
    const std::string second = name.size() > roster::kLineLength
                                   ? std::string(name.substr(roster::kLineLength, roster::kLineLength))
                                   : std::string(kPairSecondPartBlanks, ' ');
    const std::string first(name.substr(0, roster::kLineLength));
    if (pharmacies::isOwnDutyMarker(first)) return markOwnDuty(p);
    if (pharmacies::isOwnDutyMarker(p.lines[0])) p.selected = 0;
    // Either line of a pair stands for the whole pair: a selection of 3 gives 2, so lines[2] and
    // lines[3] are written.
    const std::size_t pair = p.selected < 2 ? 0 : 2;
    p.lines[pair] = first;
    p.lines[pair + 1] = second;
    const bool firstEmpty = p.lines[0].empty();
    const bool thirdEmpty = p.lines[2].empty();
    // Only the first line of a pair tells whether the pair is free. The first pair is tested last
    // so that it wins when both are free.
    if (thirdEmpty) p.selected = 2;
    if (firstEmpty) p.selected = 0;
    return firstEmpty || thirdEmpty ? PlacementEnd::Placed : PlacementEnd::Full;
}

}  // namespace

PlacementEnd placePharmacyName(LinePlacement& placement, std::string_view name, std::uint8_t mode) {
    if (placement.selected >= roster::kLineCount) placement.selected = roster::kLineCount - 1;
    switch (mode) {
        case shared::kModeOneLine:
            return placeOnePerLine(placement, name);
        case shared::kModeTwoLines:
            return placeOnePerPair(placement, name);
        default:
            return PlacementEnd::NotPlaced;
    }
}

}  // namespace display
