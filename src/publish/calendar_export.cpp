#include "publish/calendar_export.h"

#include <array>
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

// A duty's line (UTF-8) as the pharmacy list compares names: code page 852, upper-cased.
std::string listedForm(std::string_view utf8) {
    std::string name = text::utf8ToCp852(utf8);
    pharmacies::UpperCaseName(name);
    return name;
}

}  // namespace

bool dutyNamesPharmacy(const PublishedDuty& duty, std::string_view pharmacy) {
    const std::string name = listedForm(pharmacy);
    const std::string wanted = name.substr(0, name.find_last_not_of(' ') + 1);
    if (wanted.empty()) return false;
    // The own duty is found by its marker too, whatever text the board shows for it.
    if (duty.ownDuty && pharmacies::isOwnDutyMarker(name)) return true;
    // An old roster may keep a line in small letters: it still names the pharmacy it spells.
    std::array<std::string, roster::kLineCount> lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i] = listedForm(duty.lines[i]);
        if (lines[i] == wanted) return true;
    }
    for (std::size_t first = 0; first + 1 < lines.size(); first += 2) {
        const std::string& a = lines[first];
        const std::string& b = lines[first + 1];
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
