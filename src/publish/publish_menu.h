#pragma once

#include <cstdint>

#include "publish/printing.h"
#include "roster/duty_collection.h"
#include "sys/clock.h"

namespace publish {

// The Grafik menu's printed and published forms of the roster in memory. Each asks for the month, the
// day or the file name in a dialog on the desktop, writes into the current directory (the data folder)
// by the atomic replace, and says in a box what was written or printed, or why not.
void PrintMonthSchedule(const roster::DutyCollection& duties, sys::Date today,
                        const PrintCommands& commands = {});
void WriteDoorNotice(const roster::DutyCollection& duties, sys::Date today);
void ExportCalendarFile(const roster::DutyCollection& duties);
void ExportWebPage(const roster::DutyCollection& duties, sys::Date today);

// Runs the menu command over the roster; false for a command that is none of these four.
bool RunPublishCommand(std::uint16_t command, const roster::DutyCollection& duties);

}  // namespace publish
