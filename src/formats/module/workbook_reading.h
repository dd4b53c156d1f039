#pragma once

#include <cstddef>

#include "formats/format_library.h"

namespace formats::module {

WorkbookFault readWorkbook(const char* bytes, std::size_t length, WorkbookKind kind,
                           const WorkbookLimits* limits, const WorkbookReader* reader, ByteSink detail,
                           void* detailContext);

}  // namespace formats::module
