#pragma once

#include "shared/duty_record.h"

// The roster's own names for the duty record and its parts.
namespace roster {

using shared::compareDates;
using shared::decodeRecord;
using shared::DutyDate;
using shared::DutyRecord;
using shared::encodeRecord;
using shared::getInt32;
using shared::kDateSize;
using shared::kLineCount;
using shared::kLineFieldSize;
using shared::kLineLength;
using shared::kRecordSize;
using shared::putInt32;
using shared::RecordBytes;
using shared::ShortString40;

}  // namespace roster
