#pragma once

#include "roster/duty_record.h"

// The duty being shown, stored or sent; the roster list fills it when its focus moves, the duty editor when
// it stores or sends.
extern roster::DutyRecord CurrentDuty;
// True while the entry last focused in a roster file dialog's list is a plain file.
extern bool FileEntryUsable;

namespace roster {

// Zeroes the variables above, as at program start (for tests).
void resetGlobals();

}  // namespace roster
