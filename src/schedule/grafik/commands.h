#pragma once

#include "schedule/grafik/tool.h"

namespace grafik {

// The subcommands; each prints what it did or fails with one line on standard error.
int runShow(Tool& tool);    // pokaz
int runExport(Tool& tool);  // eksport
int runNotice(Tool& tool);  // ogloszenie
int runPrint(Tool& tool);   // drukuj

// --od and --do of a subcommand, the first not after the second.
std::optional<Failure> rangeOptions(const Tool& tool, std::optional<sys::Date>& from,
                                    std::optional<sys::Date>& to);

// --miesiac M.RRRR: the whole month as the range; not together with --od or --do.
std::optional<Failure> monthOption(const Tool& tool, std::optional<sys::Date>& from,
                                   std::optional<sys::Date>& to);

// --apteka keeps a calendar's duties of one pharmacy; other formats refuse it.
struct ExportFormat;
std::optional<Failure> pharmacyOptionFits(const Tool& tool, const ExportFormat& format);

}  // namespace grafik
