#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "roster/duty_collection.h"
#include "sys/result.h"

namespace roster {

// Where a roster with unsaved changes goes when the program is made to end before the user could save
// it. A roster file like any other, so the load dialog lists it; later ones are odzysk-2.dyz, odzysk-3.dyz…
inline constexpr std::string_view kRecoveryFile = "odzysk.dyz";

// 1 for odzysk.dyz, n for odzysk-n.dyz (n from 2, written without leading zeros), 0 for any other name.
int RecoveryFileNumber(std::string_view name);
std::string RecoveryFileName(int number);

// The recovery files in the current directory, plain files only, in the order of their numbers.
std::vector<std::string> FindRecoveryFiles();

// Writes the duties as a roster file under a new recovery name, numbered above every recovery name in
// the directory, so no earlier recovery is ever replaced and the highest number is the latest. Returns
// the name written.
sys::Result<std::string> WriteRecoveryFile(const DutyCollection& duties);

}  // namespace roster
