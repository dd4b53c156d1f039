// The pharmacy list reader: what it keeps of the file's lines, the list order, and the save round trip.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "pharmacies/own_duty_marker.h"
#include "pharmacies/pharmacy_list_file.h"
#include "sys/text_file.h"

namespace {

std::vector<std::string> namesOf(const pharmacies::PharmacyCollection& list) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.count(); ++i)
        if (const pharmacies::Name name = list.at(i)) names.emplace_back(*name);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile file(pharmacies::kPharmacyListFile);
    const std::string_view bytes = fuzz::bytesOf(data, size);
    file.write(bytes);

    const auto load = pharmacies::LoadPharmacyList(file.path());
    FUZZ_CHECK(load.names != nullptr);
    FUZZ_CHECK(!load.openFailed && !load.error);
    const auto& list = *load.names;

    // Every marker line is kept, each other name once, and one entry without a name for empty lines.
    std::size_t markerLines = 0;
    bool emptyLine = false;
    std::set<std::string> distinct;
    for (const auto& line : sys::splitTextLines(bytes)) {
        if (pharmacies::isOwnDutyMarker(line))
            ++markerLines;
        else if (line.empty())
            emptyLine = true;
        else
            distinct.insert(line);
    }

    std::size_t markers = 0, nulls = 0;
    std::set<std::string> kept;
    for (std::size_t i = 0; i < list.count(); ++i) {
        const pharmacies::Name name = list.at(i);
        if (!name) {
            ++nulls;
            FUZZ_CHECK(i == markers);  // right after the markers
            continue;
        }
        FUZZ_CHECK(!name->empty());
        FUZZ_CHECK(fuzz::isCleanLine(*name));
        if (pharmacies::isOwnDutyMarker(*name)) {
            FUZZ_CHECK(i == markers);  // markers come first
            ++markers;
            continue;
        }
        kept.emplace(*name);
        if (i > 0 && list.at(i - 1) && !pharmacies::isOwnDutyMarker(*list.at(i - 1)))
            FUZZ_CHECK(*list.at(i - 1) < *name);  // strictly ascending bytes
    }
    FUZZ_CHECK(markers == markerLines);
    FUZZ_CHECK(nulls == (emptyLine ? 1u : 0u));
    FUZZ_CHECK(kept == distinct);
    FUZZ_CHECK(list.count() == markers + nulls + kept.size());

    // Saved and loaded again, the named entries come back in the same order.
    FUZZ_CHECK(pharmacies::SavePharmacyList(list, file.path()).ok());
    const auto again = pharmacies::LoadPharmacyList(file.path());
    FUZZ_CHECK(!again.error);
    FUZZ_CHECK(namesOf(*again.names) == namesOf(list));
    return 0;
}
