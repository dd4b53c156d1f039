#include "schedule/roster_changes.h"

namespace schedule {

bool sameLines(const roster::DutyRecord& a, const roster::DutyRecord& b) {
    for (std::size_t i = 0; i < roster::kLineCount; ++i)
        if (a.line(i).text() != b.line(i).text()) return false;
    return true;
}

namespace {

// Compares count arriving duties, the i-th given by duty(i), with the roster.
template <class Duty>
RosterChanges compare(const roster::DutyCollection& duties, std::size_t count, Duty duty) {
    RosterChanges changes;
    for (std::size_t i = 0; i < count; ++i) {
        const roster::DutyRecord arriving = duty(i);
        std::size_t index = 0;
        if (!duties.searchDate(arriving.date(), index)) {
            ++changes.added;
            continue;
        }
        if (sameLines(duties.record(index), arriving)) {
            ++changes.same;
        } else {
            changes.conflicts.push_back({arriving.date(), index, i});
        }
    }
    return changes;
}

}  // namespace

RosterChanges compareWithRoster(const roster::DutyCollection& duties,
                                const roster::DutyCollection& arriving) {
    return compare(duties, arriving.count(), [&](std::size_t i) { return arriving.record(i); });
}

void addArriving(roster::DutyCollection::Batch& batch, const roster::DutyCollection& duties,
                 const roster::DutyCollection& arriving) {
    batch.reserve(batch.size() + arriving.count());
    for (std::size_t i = 0; i < arriving.count(); ++i) {
        const roster::DutyRecord duty = arriving.record(i);
        std::size_t index = 0;
        if (duties.searchDate(duty.date(), index) && sameLines(duties.record(index), duty)) continue;
        batch.add(duty.withLinesCut());
    }
}

roster::MergeResult putIntoRoster(roster::DutyCollection& duties, const roster::DutyCollection& arriving,
                                  bool replace) {
    roster::DutyCollection::Batch batch(duties);
    addArriving(batch, duties, arriving);
    return duties.merge(std::move(batch),
                        replace ? roster::SameDate::Replace : roster::SameDate::KeepExisting);
}

}  // namespace schedule
