#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publish/pharmacy_facts.h"
#include "publish/published_duty.h"
#include "roster/duty_collection.h"
#include "sys/result.h"

namespace publish {

// Whether a duty names the pharmacy (UTF-8, as typed), both upper-cased as the pharmacy list compares
// names, so a line an old roster keeps in small letters matches too: one of its lines, or a
// pair of lines holding a long name as the two-line mode splits it.
bool dutyNamesPharmacy(const PublishedDuty& duty, std::string_view pharmacy);

// Which duties a calendar holds: those in force on some day of [from, to] (either end open:
// schedule::dutiesInForceBetween) that name the pharmacy, when one is given (UTF-8, as typed).
struct CalendarFilter {
    std::optional<Day> from;
    std::optional<Day> to;
    std::optional<std::string> pharmacy;
};

// What a calendar says beside the duties' lines: each pharmacy's address (LOCATION) and phone, the duty's
// hours (timed events when the settings file sets them), and which pharmacy exports it: the first line
// of its own-duty text (UTF-8; empty when it has none).
struct CalendarSource {
    PharmacyFacts facts;
    std::string exporter;
};

// The exporter of a folder: the first line of its own-duty text (code page 852 lines) that holds text.
std::string exporterName(const std::vector<std::string>& ownDutyCp852);

// The UID a duty keeps from one export to the next: its start date, the roster's key, so a calendar that
// imports the roster again replaces the event whatever pharmacy the duty names now; then a hash of the
// exporting pharmacy and of the pharmacy the calendar is for (both upper-cased), so the calendars two
// pharmacies publish of one county's roster, or one pharmacy's calendars of all duties and of its own,
// never replace each other's events: "dyzur-20270301-0123456789abcdef@dyzury".
std::string dutyUid(const PublishedDuty& duty, const std::string& exporter = {},
                    const std::optional<std::string>& pharmacy = std::nullopt);

// "Dyżury aptek", or "Dyżury aptek — APTEKA POD ORŁEM" for the duties of one pharmacy; the own duties
// are the exporter's, when its name is known.
std::string calendarName(const std::optional<std::string>& pharmacy, const std::string& exporter = {});
// Whether a duty of those days names the chosen pharmacy (any duty when none is chosen).
bool chosenForCalendar(const PublishedDuty& duty, const CalendarFilter& choice);

// How many of the roster's duties (own duties with the own-duty text, code page 852 lines) the calendar
// holds; or why it cannot be written: a day one of them shows lies outside the years the program
// publishes.
sys::Result<std::size_t> calendarDutyCount(const roster::DutyCollection& duties,
                                           const std::vector<std::string>& ownDutyCp852,
                                           const CalendarFilter& choice);

// That calendar written to path by the atomic replace, as renderCalendar makes it, but a piece at a time
// straight from the roster: the memory it takes does not grow with the roster. The errors of
// calendarDutyCount, of the module and of the save; the old file stays on any of them.
sys::Status writeCalendarFile(const std::string& path, const roster::DutyCollection& duties,
                              const std::vector<std::string>& ownDutyCp852, const CalendarFilter& choice,
                              std::time_t stampUtc, const CalendarSource& source = {});

// An iCalendar file, one event per duty over its period (the last duty for one period of the roster):
// "Dyżur: APTEKA A / APTEKA B" as its summary (namedPharmacies), their addresses as its location, their
// phones, other lines and the duty's hours as its description; all-day, or from the change hour of its
// first day to the change hour of the day after its last in Europe/Warsaw's time when the settings file
// sets the duty's hours. stampUtc is the moment of the export (DTSTAMP). Written by the format module:
// an error when it cannot be opened, when memory runs out, or when a day an event shows lies outside the
// years the program publishes.
sys::Result<std::string> renderCalendar(const std::vector<PublishedDuty>& duties, std::time_t stampUtc,
                                        const CalendarFilter& choice = {}, const CalendarSource& source = {});

}  // namespace publish
