#pragma once

#include "formats/format_library.h"

// The iCalendar part of the format module, written by libical.
namespace formats::module {

bool calendarHead(const CalendarHeadData* head, ByteSink sink, void* context);
bool calendarEvent(const CalendarEventData* event, ByteSink sink, void* context);
bool calendarTail(ByteSink sink, void* context);

}  // namespace formats::module
