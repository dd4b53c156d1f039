#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "grafik/tool.h"
#include "roster/duty_collection.h"
#include "roster/duty_record.h"
#include "schedule/details_table.h"

namespace grafik {

// The subcommands; each prints what it did or fails with one line on standard error.
int runShow(Tool& tool);        // pokaz
int runExport(Tool& tool);      // eksport
int runNotice(Tool& tool);      // ogloszenie
int runPrint(Tool& tool);       // drukuj
int runRotation(Tool& tool);    // rotacja
int runImport(Tool& tool);      // import
int runPharmacies(Tool& tool);  // apteki pokaz|dodaj|import

// What else a command saves together with the roster, under the same hold of the data directory: called
// once the roster is saved (or needs no change), or with trial true for --proba.
using AlsoSave = std::function<std::optional<Failure>(bool trial)>;

// Prints what putting the duties into the roster changes and, unless --proba, does it and saves the
// roster (new dates added; conflicting ones replaced only with --zastap, else nothing is changed).
int putDuties(Tool& tool, const roster::DutyCollection& duties, std::size_t cutNames, std::size_t lineLimit,
              const AlsoSave& alsoSave = {});

// Puts the details a table gave into the details file (those given change, the others stay), and says
// how many changed; with trial only says it.
std::optional<Failure> putDetails(Tool& tool, const std::vector<schedule::TableDetails>& details, bool trial);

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
