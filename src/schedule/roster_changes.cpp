#include "schedule/roster_changes.h"

namespace schedule {

bool sameLines(const roster::DutyRecord& a, const roster::DutyRecord& b) {
    for (std::size_t i = 0; i < roster::kLineCount; ++i)
        if (a.line(i).text() != b.line(i).text()) return false;
    return true;
}

RosterChanges compareWithRoster(const roster::DutyCollection& duties,
                                const std::vector<roster::DutyRecord>& arriving) {
    RosterChanges changes;
    for (const roster::DutyRecord& duty : arriving) {
        std::size_t index = 0;
        if (!duties.searchDate(duty.date(), index)) {
            ++changes.added;
            continue;
        }
        roster::DutyRecord existing = duties.record(index);
        if (sameLines(existing, duty)) {
            ++changes.same;
        } else {
            changes.conflicts.push_back({std::move(existing), duty});
        }
    }
    return changes;
}

roster::MergeResult putIntoRoster(roster::DutyCollection& duties, std::vector<roster::DutyRecord> arriving,
                                  bool replace) {
    // A duty equal in its lines is left as it is, even where replacing is asked for: its stored bytes
    // after the text stay, so nothing is marked as changed.
    if (replace) {
        std::erase_if(arriving, [&](const roster::DutyRecord& duty) {
            std::size_t index = 0;
            return duties.searchDate(duty.date(), index) && sameLines(duties.record(index), duty);
        });
    }
    return duties.merge(std::move(arriving),
                        replace ? roster::SameDate::Replace : roster::SameDate::KeepExisting);
}

}  // namespace schedule
