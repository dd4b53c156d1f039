#pragma once

#include <cstddef>
#include <vector>

#include "roster/duty_collection.h"
#include "roster/duty_record.h"

namespace schedule {

// An arriving duty whose date the roster holds already with other lines.
struct Conflict {
    roster::DutyRecord existing;
    roster::DutyRecord arriving;
};

// What putting duties (in date order, one per date) into the roster would do. A duty of a date the roster
// holds with the same lines changes nothing.
struct RosterChanges {
    std::size_t added = 0;
    std::size_t same = 0;
    std::vector<Conflict> conflicts;

    bool anyChange(bool replace) const { return added > 0 || (replace && !conflicts.empty()); }
};

// Two duties show the same: the significant text of each line is equal.
bool sameLines(const roster::DutyRecord& a, const roster::DutyRecord& b);

RosterChanges compareWithRoster(const roster::DutyCollection& duties,
                                const std::vector<roster::DutyRecord>& arriving);

// Puts the duties into the roster in one pass: new dates are added, and conflicting ones replace the
// roster's duties only when replace is true. Gives what changed.
roster::MergeResult putIntoRoster(roster::DutyCollection& duties, std::vector<roster::DutyRecord> arriving,
                                  bool replace);

}  // namespace schedule
