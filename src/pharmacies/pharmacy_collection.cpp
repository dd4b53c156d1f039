#include "pharmacies/pharmacy_collection.h"

#include <string_view>

#include "pharmacies/own_duty_marker.h"

namespace pharmacies {

namespace {

bool isMarker(const std::string* name) {
    return name && isOwnDutyMarker(*name);
}

std::string_view textOf(const std::string* name) {
    return name ? std::string_view(*name) : std::string_view();
}

}  // namespace

int PharmacyCollection::compare(const std::string* a, const std::string* b) const {
    if (isMarker(a)) return -1;
    if (isMarker(b)) return 1;
    // std::string_view compares char_traits<char>, which orders bytes as unsigned char.
    int c = textOf(a).compare(textOf(b));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool PharmacyCollection::insertName(std::string name) {
    if (name.empty()) return insert(nullptr);
    return insert(std::make_unique<std::string>(std::move(name)));
}

}  // namespace pharmacies
