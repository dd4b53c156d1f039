#pragma once

#include <cstddef>
#include <vector>

#include "roster/duty_collection.h"
#include "roster/duty_record.h"

namespace schedule {

// An arriving duty whose date the roster holds already with other lines: the date and where each of the
// two is, so that a conflict costs the same whatever the duties hold.
struct Conflict {
    roster::DutyDate date;
    std::size_t existing = 0;  // the index in the roster
    std::size_t arriving = 0;  // the index among the arriving duties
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

// What putting arriving into duties would do, counted before anything is done.
RosterChanges compareWithRoster(const roster::DutyCollection& duties, const roster::DutyCollection& arriving);

// Puts duties read into a roster of their own into the roster in one pass: new dates are added, and
// conflicting ones replace the roster's duties only when replace is true. They are taken over one by one
// into the roster's compact form, so that no more than it of them is ever in memory. Gives what changed.
roster::MergeResult putIntoRoster(roster::DutyCollection& duties, const roster::DutyCollection& arriving,
                                  bool replace);

// Gathers the duties of arriving into a batch for duties, their lines cut to 40 characters; a duty already
// there with the same lines is left out, so it stays as it is.
void addArriving(roster::DutyCollection::Batch& batch, const roster::DutyCollection& duties,
                 const roster::DutyCollection& arriving);

}  // namespace schedule
