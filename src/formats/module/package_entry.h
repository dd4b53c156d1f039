#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace formats::module {

// Reads the part name of a ZIP package held in memory into part; false when the package has no such
// part. Throws as orcus does for a package it cannot read.
bool readPackageEntry(const char* bytes, std::size_t length, std::string_view name,
                      std::vector<unsigned char>& part);

}  // namespace formats::module
