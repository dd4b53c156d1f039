#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace formats::module {

// An Office Open XML package made readable for the reader, which follows only relationships whose
// paths are relative and reads only cells of shared strings: some writers name parts by absolute paths
// ("/xl/worksheets/...") and write texts in the cells (inline strings). The rewritten package has
// relative paths and the inline strings added to the shared ones, and stores its parts unpacked; none
// when the package needs neither.
std::optional<std::string> withRelativeTargets(const char* bytes, std::size_t length);

// Whether an Office Open XML workbook counts its dates in the 1904 system (from 1904-01-01), which the
// reader does not tell.
bool usesDate1904(const char* bytes, std::size_t length);

}  // namespace formats::module
