#include "publish/calendar_export.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>

#include "formats/format_module.h"
#include "formats/string_sink.h"
#include "pharmacies/own_duty_marker.h"
#include "pharmacies/upper_case_name.h"
#include "sys/text_file.h"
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

namespace {

// A calendar's bytes are handed out once this many have gathered, so even a big roster's file is made
// in pieces of about this size.
constexpr std::size_t kCalendarPiece = 64 * 1024;

sys::Error outOfMemory() {
    return sys::Error{ENOMEM, std::string("nie udało się utworzyć kalendarza: brak pamięci"_cp)};
}

// One duty's event appended to out by the module; false when memory ran out.
bool appendEvent(const formats::FormatLibrary& library, const PublishedDuty& duty, std::time_t stampUtc,
                 formats::StringSink& out) {
    const std::string uid = dutyUid(duty);
    const std::vector<std::string> lines = duty.shownLines();
    const std::string summary = joinedLines(lines, " / ");
    const std::string description = lines.size() > 1 ? joinedLines(lines, "\n") : std::string();
    const formats::CalendarEventData event{uid.c_str(),
                                           calendarDate(duty.start),
                                           calendarDate(duty.last + std::chrono::days{1}),
                                           static_cast<std::int64_t>(stampUtc),
                                           summary.c_str(),
                                           lines.size() > 1 ? description.c_str() : nullptr};
    return library.calendarEvent(&event, formats::StringSink::append, &out);
}

// The duties in force on the chosen days, read from the roster one at a time.
PublishedDutyCursor chosenDays(const roster::DutyCollection& duties,
                               const std::vector<std::string>& ownDutyCp852, const CalendarFilter& choice) {
    auto date = [](const std::optional<Day>& d) {
        return d ? std::optional<sys::Date>(toDate(*d)) : std::nullopt;
    };
    const schedule::DutyRange range =
        schedule::dutiesInForceBetween(duties, date(choice.from), date(choice.to));
    return PublishedDutyCursor(duties, ownDutyCp852, range.first, range.end);
}

// Every day an event shows lies within the years the program publishes.
std::optional<sys::Error> eventOutsideDateRange(const PublishedDuty& duty) {
    return outsideDateRange(duty.start, duty.last);
}

}  // namespace

bool chosenForCalendar(const PublishedDuty& duty, const CalendarFilter& choice) {
    return !choice.pharmacy || dutyNamesPharmacy(duty, *choice.pharmacy);
}

sys::Result<std::string> renderCalendar(const std::vector<PublishedDuty>& duties, std::time_t stampUtc) {
    for (const PublishedDuty& duty : duties)
        if (auto outside = eventOutsideDateRange(duty)) return *outside;
    auto library = formats::formatLibrary();
    if (!library) return library.error();
    formats::StringSink out;
    bool ok = (*library)->calendarHead(formats::StringSink::append, &out);
    for (std::size_t i = 0; ok && i < duties.size(); ++i)
        ok = appendEvent(**library, duties[i], stampUtc, out);
    if (ok) ok = (*library)->calendarTail(formats::StringSink::append, &out);
    if (!ok) return outOfMemory();
    return std::move(out.bytes);
}

sys::Result<std::size_t> calendarDutyCount(const roster::DutyCollection& duties,
                                           const std::vector<std::string>& ownDutyCp852,
                                           const CalendarFilter& choice) {
    std::size_t count = 0;
    PublishedDutyCursor cursor = chosenDays(duties, ownDutyCp852, choice);
    for (PublishedDuty duty; cursor.next(duty);) {
        if (!chosenForCalendar(duty, choice)) continue;
        if (auto outside = eventOutsideDateRange(duty)) return *outside;
        ++count;
    }
    return count;
}

sys::Status writeCalendarFile(const std::string& path, const roster::DutyCollection& duties,
                              const std::vector<std::string>& ownDutyCp852, const CalendarFilter& choice,
                              std::time_t stampUtc) {
    auto library = formats::formatLibrary();
    if (!library) return library.error();
    PublishedDutyCursor cursor = chosenDays(duties, ownDutyCp852, choice);
    formats::StringSink piece;
    bool head = true, tail = false, ok = true;
    // A day outside the years the program publishes gives the write up as it is met: the old file stays,
    // and the roster is gone through once, not counted through first.
    struct Refused {};
    std::optional<sys::Error> refusal;
    try {
        return sys::writeFileAtomicInPieces(path, [&]() -> std::string_view {
            piece.bytes.clear();
            if (!ok || tail) return {};
            if (head) {
                ok = (*library)->calendarHead(formats::StringSink::append, &piece);
                head = false;
            }
            PublishedDuty duty;
            while (ok && piece.bytes.size() < kCalendarPiece && cursor.next(duty)) {
                if (!chosenForCalendar(duty, choice)) continue;
                if ((refusal = eventOutsideDateRange(duty))) throw Refused{};
                ok = appendEvent(**library, duty, stampUtc, piece);
            }
            if (ok && piece.bytes.size() < kCalendarPiece) {
                ok = (*library)->calendarTail(formats::StringSink::append, &piece);
                tail = true;
            }
            // A piece left unmade must not end the file early: the write is given up and nothing replaced.
            if (!ok) throw std::bad_alloc();
            return piece.bytes;
        });
    } catch (const Refused&) {
        return *refusal;
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

}  // namespace publish
