#include "formats/module/calendar_writing.h"

#include <libical/ical.h>

#include <ctime>
#include <string_view>

namespace formats::module {

namespace {

constexpr std::string_view kEnd = "END:VCALENDAR\r\n";

icaltimetype icalDate(const CalendarDate& date) {
    icaltimetype t = icaltime_null_date();
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    return t;
}

// Hands libical's text of a component to the sink, less leaveOutAtEnd when the text ends with it, and
// frees the component and the text.
bool written(icalcomponent* component, ByteSink sink, void* context, std::string_view leaveOutAtEnd = {}) {
    char* text = icalcomponent_as_ical_string_r(component);
    icalcomponent_free(component);
    if (!text) return false;
    std::string_view out(text);
    if (!leaveOutAtEnd.empty() && out.ends_with(leaveOutAtEnd)) out.remove_suffix(leaveOutAtEnd.size());
    const bool ok = sink(context, out.data(), out.size());
    icalmemory_free_buffer(text);
    return ok;
}

}  // namespace

bool calendarHead(ByteSink sink, void* context) {
    icalcomponent* calendar = icalcomponent_new_vcalendar();
    if (!calendar) return false;
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//dyzury//Dyżury aptek//PL"));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(calendar, icalproperty_new_method(ICAL_METHOD_PUBLISH));
    // The calendar is written without its END:VCALENDAR line, which calendarTail writes after the events;
    // each event is then its own small component, written and freed at once. One tree of 100,000 events
    // would cost more to build and to write, and hold all of them in memory.
    return written(calendar, sink, context, kEnd);
}

bool calendarEvent(const CalendarEventData* event, ByteSink sink, void* context) {
    icalcomponent* component = icalcomponent_new_vevent();
    if (!component) return false;
    const icaltimetype stamp = icaltime_from_timet_with_zone(static_cast<std::time_t>(event->stampUtc), 0,
                                                             icaltimezone_get_utc_timezone());
    icalcomponent_add_property(component, icalproperty_new_uid(event->uid));
    icalcomponent_add_property(component, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(component, icalproperty_new_dtstart(icalDate(event->start)));
    icalcomponent_add_property(component, icalproperty_new_dtend(icalDate(event->end)));
    icalcomponent_add_property(component, icalproperty_new_summary(event->summary));
    if (event->description)
        icalcomponent_add_property(component, icalproperty_new_description(event->description));
    // TRANSP:TRANSPARENT: a pharmacy's duty must not mark the reader's own calendar busy.
    icalcomponent_add_property(component, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return written(component, sink, context);
}

bool calendarTail(ByteSink sink, void* context) {
    return sink(context, kEnd.data(), kEnd.size());
}

}  // namespace formats::module
