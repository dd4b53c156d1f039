#include "pharmacies/pharmacy_list_file.h"

#include <algorithm>
#include <cerrno>

#include "pharmacies/own_duty_marker.h"
#include "sys/text_file.h"

namespace pharmacies {

PharmacyListLoad LoadPharmacyList(const std::string& path) {
    PharmacyListLoad load;
    load.names = std::make_unique<PharmacyCollection>();
    bool opened = false;
    auto lines = sys::readTextLines(path, &opened);
    if (!lines) {
        // A directory opens on Linux but is no list file: treat it as a file that cannot be opened.
        load.openFailed = !opened || lines.error().code == EISDIR;
        load.error = lines.error();
        return load;
    }
    // Files are usually kept in list order, but a hand-made one need not be: sorting first lets every
    // insertion append instead of shifting the list. The result is the same as inserting line by line.
    std::stable_sort(lines->begin(), lines->end(), [](const std::string& a, const std::string& b) {
        bool markerA = isOwnDutyMarker(a), markerB = isOwnDutyMarker(b);
        if (markerA || markerB) return markerA && !markerB;
        return a < b;
    });
    for (auto& line : *lines) load.names->insertName(std::move(line));
    return load;
}

sys::Status SavePharmacyList(const PharmacyCollection& names, const std::string& path) {
    std::string bytes;
    for (std::size_t i = 0; i < names.count(); ++i) {
        const std::string* name = names.at(i);
        if (!name) continue;
        bytes += *name;
        bytes += "\r\n";
    }
    return sys::writeFileAtomic(path, bytes);
}

}  // namespace pharmacies
