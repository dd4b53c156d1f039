/*
 * Matches duties against a pharmacy name and turns a list of duties into calendar text. Rendering
 * opens the format module, then sends head, events and tail in that order through one append
 * callback into a string sink. The first call that returns false stops the sequence, and the
 * partial text is dropped in favour of an error.
 */
#include "publish/calendar_export.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "formats/format_module.h"
#include "formats/string_sink.h"
#include "pharmacies/own_duty_marker.h"
#include "pharmacies/upper_case_name.h"
#include "text/cp852.h"

namespace publish {

namespace {

using namespace text::literals;

formats::CalendarDate calendarDate(Day d) {
    const sys::Date date = toDate(d);
    return {date.year, date.month, date.day};
}

}  // namespace

bool dutyNamesPharmacy(const PublishedDuty& duty, std::string_view pharmacy) {
    // The conversion comes first because UpperCaseName works on single code page 852 bytes and
    // would miss Polish letters in UTF-8.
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
        // With an empty second line the pair is just its first line, which the loop above has
        // already compared.
        if (b.empty()) continue;
        // The first part is 40 characters; a blank at its end was dropped with the trailing blanks.
        if (a + b == wanted || a + " " + b == wanted) return true;
    }
    return false;
}

std::string dutyUid(const PublishedDuty& duty) {
    sys::Date date = toDate(duty.start);
    char buffer[48];
    // A duty starting on 15 March 2027 gets "dyzur-20270315@dyzury"; zero padding keeps the date
    // at a fixed width.
    std::snprintf(buffer, sizeof buffer, "dyzur-%04d%02d%02d@dyzury", date.year, date.month, date.day);
    return buffer;
}

sys::Result<std::string> renderCalendar(const std::vector<PublishedDuty>& duties, std::time_t stampUtc) {
    auto library = formats::formatLibrary();
    if (!library) return library.error();
    formats::StringSink out;
    const formats::ByteSink append = formats::StringSink::append;
    out.bytes.reserve(duties.size() * 300 + 200);
    bool ok = (*library)->calendarHead(append, &out);
    for (std::size_t i = 0; ok && i < duties.size(); ++i) {
        const PublishedDuty& duty = duties[i];
        const std::string uid = dutyUid(duty);
        const std::vector<std::string> lines = duty.shownLines();
        const std::string summary = joinedLines(lines, " / ");
        const std::string description = lines.size() > 1 ? joinedLines(lines, "\n") : std::string();
        // The event borrows the characters of uid, summary and description, so these stay named
        // locals that outlive the calendarEvent call.
        const formats::CalendarEventData event{uid.c_str(),
                                               calendarDate(duty.start),
                                               calendarDate(duty.lastDay() + std::chrono::days{1}),
                                               static_cast<std::int64_t>(stampUtc),
                                               summary.c_str(),
                                               lines.size() > 1 ? description.c_str() : nullptr};
        ok = (*library)->calendarEvent(&event, append, &out);
    }
    if (ok) ok = (*library)->calendarTail(append, &out);
    if (!ok) {
        constexpr std::string_view kCannot = "nie udało się utworzyć kalendarza: brak pamięci"_cp;
        return sys::Error{ENOMEM, std::string(kCannot)};
    }
    return std::move(out.bytes);
}

}  // namespace publish
