#pragma once

#include <cstddef>
#include <optional>

#include "roster/duty_record.h"
#include "sys/clock.h"
#include "tv/core/sorted_collection.h"

namespace roster {

inline constexpr std::size_t kInitialDutyCapacity = 60;

// The roster in memory: duties in ascending date order, at most one per date. The lines never take part
// in the order; inserting a duty whose date is present already discards it.
class DutyCollection : public tv::SortedCollection<DutyRecord> {
  public:
    DutyCollection() : tv::SortedCollection<DutyRecord>(kInitialDutyCapacity) {}

    int compare(const DutyRecord* a, const DutyRecord* b) const override;

    // Bisection by date: true and the index of the duty with that date, or false and the index where
    // a duty with that date would go.
    bool searchDate(const DutyDate& date, std::size_t& index) const;
};

// +1 when today is later than the date, -1 when earlier, 0 on the same day.
int CompareWithToday(const DutyDate& date, sys::Date today);

// The duty in force today: the last one whose date is not after today, or none when the roster is empty
// or every duty lies after today.
std::optional<std::size_t> DutyInForce(const DutyCollection& duties, sys::Date today);

}  // namespace roster
