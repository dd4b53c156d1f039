#include "roster/duty_collection.h"

namespace roster {

int DutyCollection::compare(const DutyRecord* a, const DutyRecord* b) const {
    return compareDates(a->date(), b->date());
}

bool DutyCollection::searchDate(const DutyDate& date, std::size_t& index) const {
    DutyRecord key;
    key.setDate(date);
    return search(&key, index);
}

int CompareWithToday(const DutyDate& date, sys::Date today) {
    return -compareDates(date, DutyDate{today.day, today.month, today.year});
}

std::optional<std::size_t> DutyInForce(const DutyCollection& duties, sys::Date today) {
    std::optional<std::size_t> inForce;
    for (std::size_t i = 0; i < duties.count(); ++i) {
        // The roster is in date order, so the first duty after today ends the search.
        if (CompareWithToday(duties.at(i)->date(), today) < 0) break;
        inForce = i;
    }
    return inForce;
}

}  // namespace roster
