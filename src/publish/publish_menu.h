#pragma once

#include <cstdint>

#include "publish/printing.h"
#include "roster/duty_collection.h"
#include "sys/clock.h"

namespace publish {

// The one home of the Grafik menu's dialogs that write the roster out to a file: the CSV spreadsheet,
// the month's schedule to print, the door notice, the calendar and the web page. Each asks in a dialog
// on the desktop, saves through one path (roster::outputMayBeSaved, then the writer, which replaces the
// file atomically) and says in a box what was written where, or why nothing was. A new output (another
// spreadsheet format, say) is one more function here: it picks its file as its kind does (the file
// dialog of schedule::chooseSheetFile, or a typed file line), hands its writer to saveAndTell, and gets
// one more case of RunPublishCommand and an item of the Grafik menu (app/menus.cpp).
void ExportCsvFile(const roster::DutyCollection& duties);
void PrintMonthSchedule(const roster::DutyCollection& duties, sys::Date today,
                        const PrintCommands& commands = {});
void WriteDoorNotice(const roster::DutyCollection& duties, sys::Date today);
void ExportCalendarFile(const roster::DutyCollection& duties);
void ExportWebPage(const roster::DutyCollection& duties, sys::Date today);

// Runs the menu command over the roster; false for a command that is none of these.
bool RunPublishCommand(std::uint16_t command, const roster::DutyCollection& duties);

}  // namespace publish
