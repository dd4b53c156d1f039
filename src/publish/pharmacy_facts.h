#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pharmacies/pharmacy_details.h"
#include "publish/published_duty.h"
#include "shared/duty_day.h"
#include "sys/result.h"

namespace publish {

// What the outputs say beside a duty's lines, read from the pharmacy's folder: the names of the pharmacy
// list, each pharmacy's address and phone, and the duty's hours of the settings file.
struct PharmacyFacts {
    std::vector<std::string> listed;  // the list's names, code page 852, upper-cased
    pharmacies::PharmacyDetailsTable details;
    std::string dutyHours;  // UTF-8, as the settings file gives it; empty when not set
    // The hour a duty changes, when the settings file says it (the duty's hours were set): a calendar then
    // gives a duty its hours instead of whole days.
    std::optional<shared::ChangeHour> changeHour;
};

// Those of the folder ("" is the current directory): a missing file gives nothing of its kind; a details
// or settings file that is there but cannot be read is an error naming it (code page 852).
sys::Result<PharmacyFacts> readPharmacyFacts(const std::string& folder = {});

// One pharmacy a duty names, as the outputs show it (UTF-8). The name is a line of the duty, or a pair of
// lines holding one long name as the two-line mode splits it; lines after it that name no pharmacy of
// the list (an address typed on the board, say) go with it.
struct NamedPharmacy {
    std::string name;
    std::vector<std::string> moreLines;
    std::string address;  // empty when the details file has none
    std::string phone;
};

// The pharmacies of a duty, in the order of its lines. A line naming a pharmacy of the list or of the
// details file, whatever its letter case, starts a pharmacy; so does the first line when it names none.
std::vector<NamedPharmacy> namedPharmacies(const PublishedDuty& duty, const PharmacyFacts& facts);

// "tel. 12 345 67 89": the phone as the outputs show it; a phone typed with its own "tel." keeps it.
std::string phoneText(const std::string& phone);

}  // namespace publish
