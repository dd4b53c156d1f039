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

// The zone of timed events. Its rules are written out rather than taken from the system's zone files, so
// every export holds the same few lines: Poland's time since 1996 (the European Union's rules).
constexpr const char* kWarsaw = "Europe/Warsaw";
constexpr const char* kWarsawZone =
    "BEGIN:VTIMEZONE\r\n"
    "TZID:Europe/Warsaw\r\n"
    "BEGIN:DAYLIGHT\r\n"
    "TZOFFSETFROM:+0100\r\n"
    "TZOFFSETTO:+0200\r\n"
    "TZNAME:CEST\r\n"
    "DTSTART:19700329T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
    "END:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\n"
    "TZOFFSETFROM:+0200\r\n"
    "TZOFFSETTO:+0100\r\n"
    "TZNAME:CET\r\n"
    "DTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
    "END:STANDARD\r\n"
    "END:VTIMEZONE\r\n";

// A day's hour in Europe/Warsaw's time, or the day itself for an all-day event.
icalproperty* withTime(icalproperty* property, const CalendarDate& date, const CalendarEventData& event) {
    if (!event.timed) return property;
    icaltimetype t = icaltime_null_time();
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    t.hour = event.hour;
    t.minute = event.minute;
    icalproperty_set_value(property, icalvalue_new_datetime(t));
    icalproperty_add_parameter(property, icalparameter_new_tzid(kWarsaw));
    return property;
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

bool calendarHead(const CalendarHeadData* head, ByteSink sink, void* context) {
    icalcomponent* calendar = icalcomponent_new_vcalendar();
    if (!calendar) return false;
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//dyzury//Dyżury aptek//PL"));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(calendar, icalproperty_new_method(ICAL_METHOD_PUBLISH));
    // The name calendar programs show for an imported or subscribed calendar.
    icalproperty* name = icalproperty_new_x(head->name);
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(calendar, name);
    if (head->warsawZone) {
        icalcomponent* zone = icalcomponent_new_from_string(kWarsawZone);
        if (!zone) {
            icalcomponent_free(calendar);
            return false;
        }
        icalcomponent_add_component(calendar, zone);
    }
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
    icalcomponent_add_property(
        component, withTime(icalproperty_new_dtstart(icalDate(event->start)), event->start, *event));
    icalcomponent_add_property(component,
                               withTime(icalproperty_new_dtend(icalDate(event->end)), event->end, *event));
    icalcomponent_add_property(component, icalproperty_new_summary(event->summary));
    if (event->location) icalcomponent_add_property(component, icalproperty_new_location(event->location));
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
