#pragma once

#include "formats/format_library.h"

namespace formats::module {

const char* writeWorkbook(const WorkbookTableData* table, ByteSink sink, void* context);

}  // namespace formats::module
