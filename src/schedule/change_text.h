#pragma once

#include <cstddef>
#include <string>

#include "roster/duty_collection.h"
#include "roster/duty_record.h"
#include "schedule/roster_changes.h"

namespace schedule {

// "1 dyżur", "3 dyżury", "12 dyżurów" (code page 852).
std::string dutiesText(std::size_t count);

// The line that says what putting duties into the roster will do, before it is done (code page 852):
// "Powstanie 365 dyżurów od 01.01.2027 do 31.12.2027; 3 zastąpią istniejące". Names that will be cut to
// fit the lines are mentioned, so are duties already there with the same lines.
std::string previewLine(const roster::DutyCollection& duties, const RosterChanges& changes,
                        std::size_t cutNames, std::size_t lineLimit);

// A duty's start as DD.MM.RRRR and its non-empty lines joined by " | ", blanks at their ends dropped.
std::string dutyStartText(const roster::DutyRecord& duty);
std::string dutyLinesText(const roster::DutyRecord& duty);

}  // namespace schedule
