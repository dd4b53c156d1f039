#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "publish/pharmacy_facts.h"
#include "publish/published_duty.h"

namespace publish {

// The name of the public holiday on a day (UTF-8), or none on an ordinary day.
using HolidayNames = std::function<std::optional<std::string>(Day)>;

// One day of a printed or published schedule.
struct ScheduleRow {
    Day day;
    bool weekend = false;
    std::optional<std::string> holiday;
    const PublishedDuty* duty = nullptr;  // none before the first duty and after the last one's period
    // The pharmacies that duty names, with their addresses and phones (namedPharmacies); null with it.
    const std::vector<NamedPharmacy>* pharmacies = nullptr;
};

// A schedule from one day to another, a row per day.
struct Schedule {
    std::string title;      // "Dyżury aptek — marzec 2027"
    std::string dutyHours;  // the settings file's, UTF-8; empty when not set
    Day from;
    Day to;
    std::vector<PublishedDuty> duties;
    std::vector<std::vector<NamedPharmacy>> pharmacies;  // each duty's, in the order of duties
    std::vector<ScheduleRow> rows;                       // point into duties and pharmacies
    Schedule() = default;
    Schedule(const Schedule&) = delete;
    Schedule& operator=(const Schedule&) = delete;
    Schedule(Schedule&&) = default;
    Schedule& operator=(Schedule&&) = default;
};

// The rows from one day to another with the duty in force on each: the duty whose period (as
// publishedDutiesBetween gives the duties of those days) holds the day, and its pharmacies with the
// details the facts give them.
Schedule makeSchedule(const std::vector<PublishedDuty>& duties, Day from, Day to,
                      const HolidayNames& holidays, const PharmacyFacts& facts = {});

// "ul. Źródlana 5, tel. 12 345 67 89": what a schedule says under a pharmacy's name; empty when nothing.
std::string pharmacyDetailsLine(const NamedPharmacy& pharmacy);

// "Dyżury aptek — marzec 2027" for a whole month, else "Dyżury aptek — od 01.03.2027 do 15.04.2027".
std::string scheduleTitle(Day from, Day to);

}  // namespace publish
