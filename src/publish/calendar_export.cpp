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

std::string exporterName(const std::vector<std::string>& ownDutyCp852) {
    for (const std::string& line : ownDutyCp852)
        if (std::string text = lineText(line); text.find_first_not_of(' ') != std::string::npos) return text;
    return {};
}

std::string dutyUid(const PublishedDuty& duty, const std::string& exporter,
                    const std::optional<std::string>& pharmacy) {
    // FNV-1a over both names: short, the same on every machine and in every version.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const std::string key =
        listedForm(exporter) + '\x1f' + (pharmacy ? listedForm(*pharmacy) : std::string());
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    const sys::Date date = toDate(duty.start);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "dyzur-%04d%02d%02d-%016llx@dyzury", date.year, date.month, date.day,
                  static_cast<unsigned long long>(hash));
    return buffer;
}

std::string calendarName(const std::optional<std::string>& pharmacy, const std::string& exporter) {
    if (!pharmacy) return "Dyżury aptek";
    const bool own = pharmacies::isOwnDutyMarker(listedForm(*pharmacy)) && !exporter.empty();
    return "Dyżury aptek — " + (own ? exporter : *pharmacy);
}

namespace {

// A calendar's bytes are handed out once this many have gathered, so even a big roster's file is made
// in pieces of about this size.
constexpr std::size_t kCalendarPiece = 64 * 1024;

sys::Error outOfMemory() {
    return sys::Error{ENOMEM, std::string("nie udało się utworzyć kalendarza: brak pamięci"_cp)};
}

// The texts of one duty's event.
struct EventTexts {
    std::string summary;
    std::string location;
    std::string description;
};

EventTexts eventTexts(const PublishedDuty& duty, const CalendarSource& source) {
    const std::vector<NamedPharmacy> named = namedPharmacies(duty, source.facts);
    EventTexts texts;
    std::vector<std::string> names, addresses, about;
    for (const NamedPharmacy& pharmacy : named) {
        names.push_back(pharmacy.name);
        if (!pharmacy.address.empty())
            addresses.push_back(named.size() > 1 ? pharmacy.name + ": " + pharmacy.address
                                                 : pharmacy.address);
        std::vector<std::string> lines = pharmacy.moreLines;
        if (!pharmacy.phone.empty()) lines.push_back(phoneText(pharmacy.phone));
        // With several pharmacies each one's lines say whose they are.
        if (named.size() > 1 && !lines.empty()) lines.insert(lines.begin(), pharmacy.name + ":");
        about.insert(about.end(), lines.begin(), lines.end());
    }
    if (!source.facts.dutyHours.empty()) about.push_back("Godziny dyżuru: " + source.facts.dutyHours);
    texts.summary = "Dyżur: " + joinedLines(names, " / ");
    texts.location = joinedLines(addresses, " / ");
    texts.description = joinedLines(about, "\n");
    return texts;
}

// One duty's event appended to out by the module; false when memory ran out.
bool appendEvent(const formats::FormatLibrary& library, const PublishedDuty& duty, std::time_t stampUtc,
                 const CalendarFilter& choice, const CalendarSource& source, formats::StringSink& out) {
    const std::string uid = dutyUid(duty, source.exporter, choice.pharmacy);
    const EventTexts texts = eventTexts(duty, source);
    const std::optional<shared::ChangeHour> change = source.facts.changeHour;
    const formats::CalendarEventData event{uid.c_str(),
                                           calendarDate(duty.start),
                                           calendarDate(duty.last + std::chrono::days{1}),
                                           static_cast<std::int64_t>(stampUtc),
                                           texts.summary.c_str(),
                                           texts.description.empty() ? nullptr : texts.description.c_str(),
                                           texts.location.empty() ? nullptr : texts.location.c_str(),
                                           change ? 1 : 0,
                                           change ? change->hour : 0,
                                           change ? change->minute : 0};
    return library.calendarEvent(&event, formats::StringSink::append, &out);
}

// The calendar's opening lines appended to out; false when memory ran out.
bool appendHead(const formats::FormatLibrary& library, const CalendarFilter& choice,
                const CalendarSource& source, formats::StringSink& out) {
    const std::string name = calendarName(choice.pharmacy, source.exporter);
    const formats::CalendarHeadData head{name.c_str(), source.facts.changeHour ? 1 : 0};
    return library.calendarHead(&head, formats::StringSink::append, &out);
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

sys::Result<std::string> renderCalendar(const std::vector<PublishedDuty>& duties, std::time_t stampUtc,
                                        const CalendarFilter& choice, const CalendarSource& source) {
    for (const PublishedDuty& duty : duties)
        if (auto outside = eventOutsideDateRange(duty)) return *outside;
    auto library = formats::formatLibrary();
    if (!library) return library.error();
    formats::StringSink out;
    bool ok = appendHead(**library, choice, source, out);
    for (std::size_t i = 0; ok && i < duties.size(); ++i)
        ok = appendEvent(**library, duties[i], stampUtc, choice, source, out);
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
                              std::time_t stampUtc, const CalendarSource& source) {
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
                ok = appendHead(**library, choice, source, piece);
                head = false;
            }
            PublishedDuty duty;
            while (ok && piece.bytes.size() < kCalendarPiece && cursor.next(duty)) {
                if (!chosenForCalendar(duty, choice)) continue;
                if ((refusal = eventOutsideDateRange(duty))) throw Refused{};
                ok = appendEvent(**library, duty, stampUtc, choice, source, piece);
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
