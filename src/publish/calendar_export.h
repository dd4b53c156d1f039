#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publish/published_duty.h"
#include "sys/result.h"

namespace publish {

// Whether a duty names the pharmacy (UTF-8, as typed), both upper-cased as the pharmacy list compares
// names, so a line an old roster keeps in small letters matches too: one of its lines, or a
// pair of lines holding a long name as the two-line mode splits it.
bool dutyNamesPharmacy(const PublishedDuty& duty, std::string_view pharmacy);

// The UID a duty keeps from one export to the next: its start date, the roster's key, so a calendar that
// imports the roster again replaces the event whatever pharmacy the duty names now.
std::string dutyUid(const PublishedDuty& duty);

// An iCalendar file, one all-day event per duty from its first day to the next duty's start (the last
// duty lasts one day), its lines as the summary. stampUtc is the moment of the export (DTSTAMP). Written
// by the format module: an error when it cannot be opened, or when memory runs out.
sys::Result<std::string> renderCalendar(const std::vector<PublishedDuty>& duties, std::time_t stampUtc);

}  // namespace publish
