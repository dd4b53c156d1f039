#include "publish/calendar_export.h"

#include <libical/ical.h>

#include <cstdio>

#include "pharmacies/own_duty_marker.h"
#include "pharmacies/upper_case_name.h"
#include "text/cp852.h"

namespace publish {

namespace {

std::string joined(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty()) out += separator;
        out += line;
    }
    return out;
}

icaltimetype icalDate(Day d) {
    sys::Date date = toDate(d);
    icaltimetype t = icaltime_null_date();
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    return t;
}

// The text libical made, its buffer given back.
std::string takeText(char* text) {
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

}  // namespace

bool dutyNamesPharmacy(const PublishedDuty& duty, std::string_view pharmacy) {
    std::string name = text::utf8ToCp852(pharmacy);
    pharmacies::UpperCaseName(name);
    const std::string wanted = lineText(name);
    if (wanted.empty()) return false;
    // The own duty is found by its marker too, whatever text the board shows for it.
    if (duty.ownDuty && pharmacies::isOwnDutyMarker(name)) return true;
    for (const std::string& line : duty.lines)
        if (line == wanted) return true;
    for (std::size_t first = 0; first + 1 < duty.lines.size(); first += 2) {
        const std::string& a = duty.lines[first];
        const std::string& b = duty.lines[first + 1];
        if (b.empty()) continue;
        // The first part is 40 characters; a blank at its end was dropped with the trailing blanks.
        if (a + b == wanted || a + " " + b == wanted) return true;
    }
    return false;
}

std::string dutyUid(const PublishedDuty& duty) {
    sys::Date date = toDate(duty.start);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "dyzur-%04d%02d%02d@dyzury", date.year, date.month, date.day);
    return buffer;
}

std::string renderCalendar(const std::vector<PublishedDuty>& duties, std::time_t stampUtc) {
    icalcomponent* calendar = icalcomponent_new_vcalendar();
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//dyzury//Dyżury aptek//PL"));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(calendar, icalproperty_new_method(ICAL_METHOD_PUBLISH));
    std::string out = takeText(icalcomponent_as_ical_string_r(calendar));
    icalcomponent_free(calendar);
    // The events go in before the calendar's end, each written by libical on its own: one tree of a
    // hundred thousand events costs more to build and to write than the events one by one.
    constexpr std::string_view kEnd = "END:VCALENDAR\r\n";
    const std::size_t end = out.rfind(kEnd);
    if (end == std::string::npos) return out;
    out.resize(end);
    out.reserve(out.size() + duties.size() * 300 + kEnd.size());

    const icaltimetype stamp = icaltime_from_timet_with_zone(stampUtc, 0, icaltimezone_get_utc_timezone());
    for (const PublishedDuty& duty : duties) {
        icalcomponent* event = icalcomponent_new_vevent();
        icalcomponent_add_property(event, icalproperty_new_uid(dutyUid(duty).c_str()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(event, icalproperty_new_dtstart(icalDate(duty.start)));
        icalcomponent_add_property(event,
                                   icalproperty_new_dtend(icalDate(duty.lastDay() + std::chrono::days{1})));
        const std::vector<std::string> lines = duty.shownLines();
        icalcomponent_add_property(event, icalproperty_new_summary(joined(lines, " / ").c_str()));
        if (lines.size() > 1)
            icalcomponent_add_property(event, icalproperty_new_description(joined(lines, "\n").c_str()));
        // A duty is the pharmacy's, not the reader's own time: it does not make the day busy.
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        out += takeText(icalcomponent_as_ical_string_r(event));
        icalcomponent_free(event);
    }
    out += kEnd;
    return out;
}

}  // namespace publish
