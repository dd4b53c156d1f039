#pragma once

#include <cstddef>
#include <vector>

#include "roster/duty_record.h"
#include "roster/roster_viewer.h"
#include "schedule/roster_changes.h"

namespace schedule {

// The roster list of the program's roster window, found by asking the desktop; nullptr when there is
// none (no roster window).
roster::RosterViewer* programRoster();

// What the user chose for duties whose dates the roster holds with other lines.
enum class ConflictChoice { Replace, KeepExisting, Cancel };

// Asks about conflicts when there are any (Tak: replace them, Nie: keep the roster's and add the rest,
// Anuluj: nothing); no conflicts is KeepExisting.
ConflictChoice askAboutConflicts(const RosterChanges& changes);

// Puts duties into the program's roster as stored duties: the roster is marked modified, the list shows
// them, and the duty in force is focused again. Gives what changed.
roster::MergeResult storeInProgramRoster(roster::RosterViewer& list, const roster::DutyCollection& duties,
                                         bool replace);

// "Dodano 3 dyżury, zastąpiono 1." for the information box after a rotation or an import.
std::string storedText(const roster::MergeResult& result);

}  // namespace schedule
