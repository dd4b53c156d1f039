#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pharmacies/pharmacy_collection.h"
#include "sys/result.h"

namespace pharmacies {

inline constexpr const char* kPharmacyListFile = "lista.apt";

struct PharmacyListLoad {
    std::unique_ptr<PharmacyCollection> names;  // never null; empty when nothing could be read
    bool openFailed = false;                    // the file is missing or cannot be opened (or is a directory)
    std::optional<sys::Error> error;            // why opening or, after opening, reading failed
};

// Reads the list file: one name per line, taken unchanged, in the collection's order; duplicates dropped.
PharmacyListLoad LoadPharmacyList(const std::string& path = kPharmacyListFile);

// Replaces the list file with one line per named entry, in list order, each ending in CR LF. On failure
// the old file is left as it was.
sys::Status SavePharmacyList(const PharmacyCollection& names, const std::string& path = kPharmacyListFile);

}  // namespace pharmacies
