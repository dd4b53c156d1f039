#pragma once

#include "schedule/grafik/tool.h"

namespace grafik {

// The subcommands; each prints what it did or fails with one line on standard error.
int runShow(Tool& tool);    // pokaz
int runExport(Tool& tool);  // eksport

// --od and --do of a subcommand, the first not after the second.
std::optional<Failure> rangeOptions(const Tool& tool, std::optional<sys::Date>& from,
                                    std::optional<sys::Date>& to);

}  // namespace grafik
