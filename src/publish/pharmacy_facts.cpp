#include "publish/pharmacy_facts.h"

#include <algorithm>
#include <string_view>

#include "pharmacies/pharmacy_list_file.h"
#include "pharmacies/upper_case_name.h"
#include "shared/settings_file.h"
#include "sys/ascii_case.h"
#include "sys/fixed_file_name.h"
#include "text/cp852.h"

namespace publish {

namespace {

std::string upperCased(std::string cp852) {
    pharmacies::UpperCaseName(cp852);
    return cp852;
}

}  // namespace

sys::Result<PharmacyFacts> readPharmacyFacts(const std::string& folder) {
    PharmacyFacts facts;
    const pharmacies::PharmacyListLoad list =
        pharmacies::LoadPharmacyList(sys::fixedFilePath(pharmacies::kPharmacyListFile, folder));
    for (std::size_t i = 0; i < list.names->count(); ++i)
        if (const pharmacies::Name name = list.names->at(i))
            facts.listed.push_back(upperCased(std::string(*name)));
    auto details = pharmacies::LoadPharmacyDetails(folder);
    if (!details) return details.error();
    facts.details = std::move(*details);
    const std::string settingsPath = sys::fixedFilePath(shared::kSettingsFile, folder);
    const shared::SettingsRead settings = shared::ReadSettings(settingsPath);
    if (settings.readError)
        return sys::Error{settings.readError->code, settingsPath + ": " + settings.readError->reason};
    facts.dutyHours = text::cp852ToUtf8(settings.dutyHours);
    if (settings.changeHourValue || !settings.dutyHours.empty()) facts.changeHour = settings.changeHour;
    return facts;
}

namespace {

// The details of a name (UTF-8), or null; whether the name is a pharmacy of the list or the details file.
struct Known {
    const pharmacies::PharmacyDetails* details = nullptr;
    bool listed = false;
};

Known known(const PharmacyFacts& facts, const std::string& utf8) {
    if (utf8.empty()) return {};
    const std::string cp852 = text::utf8ToCp852(utf8);
    Known k;
    k.details = facts.details.find(cp852);
    const std::string upper = upperCased(cp852);
    k.listed = k.details || std::find(facts.listed.begin(), facts.listed.end(), upper) != facts.listed.end();
    return k;
}

NamedPharmacy named(const std::string& name, const pharmacies::PharmacyDetails* details) {
    NamedPharmacy pharmacy{name, {}, {}, {}};
    if (details) {
        pharmacy.address = text::cp852ToUtf8(details->address);
        pharmacy.phone = text::cp852ToUtf8(details->phone);
    }
    return pharmacy;
}

}  // namespace

std::vector<NamedPharmacy> namedPharmacies(const PublishedDuty& duty, const PharmacyFacts& facts) {
    std::vector<NamedPharmacy> out;
    const auto& lines = duty.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        // A pair of lines holds one name of the two-line mode: its first 40 characters, then the rest (a
        // blank at the split was dropped with the first line's trailing blanks).
        if (i % 2 == 0 && i + 1 < lines.size() && !lines[i + 1].empty()) {
            bool paired = false;
            for (const std::string& joined : {lines[i] + lines[i + 1], lines[i] + " " + lines[i + 1]}) {
                const Known k = known(facts, joined);
                if (!k.listed) continue;
                out.push_back(named(joined, k.details));
                paired = true;
                break;
            }
            if (paired) {
                ++i;
                continue;
            }
        }
        const Known k = known(facts, lines[i]);
        if (k.listed || out.empty())
            out.push_back(named(lines[i], k.details));
        else
            out.back().moreLines.push_back(lines[i]);
    }
    return out;
}

std::string phoneText(const std::string& phone) {
    if (phone.empty()) return {};
    return sys::equalIgnoringAsciiCase(std::string_view(phone).substr(0, 3), "tel") ? phone : "tel. " + phone;
}

}  // namespace publish
