#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publish/published_duty.h"
#include "roster/duty_collection.h"
#include "sys/result.h"

namespace publish {

// Whether a duty names the pharmacy (UTF-8, as typed), both upper-cased as the pharmacy list compares
// names, so a line an old roster keeps in small letters matches too: one of its lines, or a
// pair of lines holding a long name as the two-line mode splits it.
bool dutyNamesPharmacy(const PublishedDuty& duty, std::string_view pharmacy);

// The UID a duty keeps from one export to the next: its start date, the roster's key, so a calendar that
// imports the roster again replaces the event whatever pharmacy the duty names now.
std::string dutyUid(const PublishedDuty& duty);

// Which duties a calendar holds: those in force on some day of [from, to] (either end open:
// schedule::dutiesInForceBetween) that name the pharmacy, when one is given (UTF-8, as typed).
struct CalendarFilter {
    std::optional<Day> from;
    std::optional<Day> to;
    std::optional<std::string> pharmacy;
};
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
                              std::time_t stampUtc);

// An iCalendar file, one all-day event per duty over its period (the last duty for one period of the
// roster), its lines as the summary. stampUtc is the moment of the export (DTSTAMP). Written
// by the format module: an error when it cannot be opened, when memory runs out, or when a day an event
// shows lies outside the years the program publishes.
sys::Result<std::string> renderCalendar(const std::vector<PublishedDuty>& duties, std::time_t stampUtc);

}  // namespace publish
