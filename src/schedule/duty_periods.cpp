#include "schedule/duty_periods.h"

#include <algorithm>
#include <map>

#include "sys/calendar_date.h"

namespace schedule {

using namespace std::chrono;

std::optional<Day> toDay(const roster::DutyDate& date) {
    // std::chrono::year holds -32767 to 32767; a year outside it is no date either.
    if (date.Year < -32767 || date.Year > 32767 || date.Month < 1 || date.Month > 12 || date.Day < 1)
        return std::nullopt;
    const year_month_day ymd{year{date.Year}, month{static_cast<unsigned>(date.Month)},
                             day{static_cast<unsigned>(date.Day)}};
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd};
}

Day toDay(const sys::Date& date) {
    return sys_days{year_month_day{year{date.year}, month{static_cast<unsigned>(date.month)},
                                   day{static_cast<unsigned>(date.day)}}};
}

sys::Date toDate(Day d) {
    const year_month_day ymd{d};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

roster::DutyDate toDutyDate(const sys::Date& date) {
    return roster::DutyDate{date.day, date.month, date.year};
}

sys::Date toDate(const roster::DutyDate& date) {
    return sys::Date{date.Year, date.Month, date.Day};
}

bool isRealDate(const roster::DutyDate& date) {
    return sys::isRealDate(toDate(date));
}

days rosterPeriod(const roster::DutyCollection& duties) {
    // Gap in days -> how often it occurs; a roster has few distinct gaps.
    std::map<days::rep, std::size_t> gaps;
    std::optional<Day> previous;
    for (std::size_t i = 0; i < duties.count(); ++i) {
        const std::optional<Day> start = toDay(duties.dateAt(i));
        if (!start) continue;
        if (previous) ++gaps[(*start - *previous).count()];
        previous = start;
    }
    days::rep period = 1;
    std::size_t seen = 0;
    // In ascending order of gaps: only a strictly more frequent gap replaces a shorter one.
    for (const auto& [gap, count] : gaps)
        if (count > seen) {
            period = gap;
            seen = count;
        }
    return days{period};
}

std::size_t realDutyFrom(const roster::DutyCollection& duties, std::size_t index) {
    while (index < duties.count() && !toDay(duties.dateAt(index))) ++index;
    return index;
}

DutyPeriod dutyPeriod(const roster::DutyCollection& duties, std::size_t index, std::size_t next) {
    DutyPeriod period;
    period.index = index;
    period.first = *toDay(duties.dateAt(index));
    if (next < duties.count()) {
        period.last = *toDay(duties.dateAt(next)) - days{1};
        return period;
    }
    period.lastOfRoster = true;
    const Day lastPublished = toDay(sys::Date{sys::kLastYear, 12, 31});
    period.last =
        std::max(period.first, std::min(period.first + rosterPeriod(duties) - days{1}, lastPublished));
    return period;
}

std::optional<DutyPeriod> dutyPeriod(const roster::DutyCollection& duties, std::size_t index) {
    if (index >= duties.count() || !toDay(duties.dateAt(index))) return std::nullopt;
    return dutyPeriod(duties, index, realDutyFrom(duties, index + 1));
}

std::optional<DutyPeriod> lastDutyPeriod(const roster::DutyCollection& duties) {
    std::size_t last = duties.count();
    while (last > 0 && !toDay(duties.dateAt(last - 1))) --last;
    if (last == 0) return std::nullopt;
    return dutyPeriod(duties, last - 1, duties.count());
}

std::optional<std::size_t> dutyInForceOn(const roster::DutyCollection& duties, Day d) {
    // Impossible dates sort among the real ones by year, month and day, so every real duty before the
    // place of the day starts before it; the last of them is the candidate.
    std::size_t index = 0;
    if (duties.searchDate(toDutyDate(toDate(d)), index)) ++index;
    while (index > 0 && !toDay(duties.dateAt(index - 1))) --index;
    if (index == 0) return std::nullopt;
    const std::optional<DutyPeriod> period = dutyPeriod(duties, index - 1);
    if (!period || period->last < d) return std::nullopt;
    return index - 1;
}

DutyRange dutiesInForceBetween(const roster::DutyCollection& duties, const std::optional<sys::Date>& from,
                               const std::optional<sys::Date>& to) {
    DutyRange range{0, duties.count()};
    if (from) {
        if (const std::optional<std::size_t> inForce = dutyInForceOn(duties, toDay(*from))) {
            range.first = *inForce;
        } else {
            // None in force on `from` (it is before the first duty or after the last one's period):
            // the range starts with the first duty after it.
            duties.searchDate(toDutyDate(*from), range.first);
        }
    }
    if (to) {
        std::size_t index = 0;
        const bool found = duties.searchDate(toDutyDate(*to), index);
        range.end = found ? index + 1 : index;
    }
    if (range.end < range.first) range.end = range.first;
    return range;
}

}  // namespace schedule
