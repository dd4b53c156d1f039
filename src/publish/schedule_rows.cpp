#include "publish/schedule_rows.h"

namespace publish {

using namespace std::chrono;

std::string scheduleTitle(Day from, Day to) {
    year_month_day first{from};
    year_month_day last{to};
    std::string title = "Dyżury aptek — ";
    // A whole month runs from the 1st to the calendar's last day, leap years included: February
    // 2028 must end on the 29th.
    if (first.day() == std::chrono::day{1} && first.year() == last.year() && first.month() == last.month() &&
        year_month_day_last{last.year(), month_day_last{last.month()}}.day() == last.day()) {
        title += monthName(static_cast<int>(static_cast<unsigned>(first.month())));
        // GCC 12 at -O3 warns of overlapping copies inside std::string's operator+ where none can be
        // (a false -Wrestrict from its own header); only this line is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        title += " " + std::to_string(static_cast<int>(first.year()));
#pragma GCC diagnostic pop
        return title;
    }
    return title + "od " + dateText(from) + " do " + dateText(to);
}

Schedule makeSchedule(const std::vector<PublishedDuty>& duties, Day from, Day to,
                      const HolidayNames& holidays, const PharmacyFacts& facts) {
    Schedule schedule;
    schedule.title = scheduleTitle(from, to);
    schedule.dutyHours = facts.dutyHours;
    schedule.from = from;
    schedule.to = to;
    schedule.duties = duties;
    schedule.pharmacies.reserve(duties.size());
    for (const PublishedDuty& duty : duties) schedule.pharmacies.push_back(namedPharmacies(duty, facts));
    std::size_t next = 0;
    for (Day d = from; d <= to; d += days{1}) {
        ScheduleRow row;
        row.day = d;
        row.weekend = isWeekend(d);
        if (holidays) row.holiday = holidays(d);
        while (next < schedule.duties.size() && schedule.duties[next].start <= d) ++next;
        if (next > 0 && schedule.duties[next - 1].last >= d) {
            row.duty = &schedule.duties[next - 1];
            row.pharmacies = &schedule.pharmacies[next - 1];
        }
        schedule.rows.push_back(std::move(row));
    }
    return schedule;
}

}  // namespace publish

namespace publish {

std::string pharmacyDetailsLine(const NamedPharmacy& pharmacy) {
    std::string line = pharmacy.address;
    if (!pharmacy.phone.empty()) line += (line.empty() ? "" : ", ") + phoneText(pharmacy.phone);
    return line;
}

}  // namespace publish
