#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "tv/core/sorted_collection.h"

namespace pharmacies {

// The pharmacy names in list order. An entry may be null: a name without text, shown as an empty row and
// never written to the file.
//
// Order: the own-duty marker first (it never compares equal, not even to itself, so every marker is kept,
// each after the ones present); then plain unsigned code page 852 byte order, a shorter name before a
// longer one that starts with it. A null entry compares like the empty name, so it sits right after the
// markers and only one is kept. Equal names are refused.
class PharmacyCollection : public tv::SortedCollection<std::string> {
  public:
    static constexpr std::size_t kInitialCapacity = 100;

    PharmacyCollection() : SortedCollection(kInitialCapacity) {}

    int compare(const std::string* a, const std::string* b) const override;

    // Inserts a name, an empty one as an entry without a name; false when it was refused as a duplicate.
    bool insertName(std::string name);
};

}  // namespace pharmacies
