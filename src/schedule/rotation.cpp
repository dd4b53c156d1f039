#include "schedule/rotation.h"

#include <algorithm>
#include <cerrno>

#include "display/pharmacy_placement.h"
#include "pharmacies/own_duty_marker.h"
#include "schedule/duty_periods.h"
#include "schedule/polish_holidays.h"
#include "shared/program_state.h"
#include "sys/calendar_date.h"
#include "text/concat.h"
#include "text/cp852.h"
#include "text/plural.h"

namespace schedule {

using namespace text::literals;

namespace {

// A year of 366 days for each of the years allowed, so any 20 calendar years fit.
constexpr int kMaxRotationDays = static_cast<int>(kMaxRotationYears) * 365 + 5;
// Equal to the longest period, 20 * 365 + 5 = 7305 days, so a single duty may cover a whole
// period.
constexpr int kMaxDaysPerDuty = kMaxRotationDays;

bool runsOn(RotationDays days, const sys::Date& day) {
    switch (days) {
        case RotationDays::All:
            return true;
        case RotationDays::WorkingDays:
            return !isDayOff(day);
        case RotationDays::DaysOff:
            return isDayOff(day);
    }
    // Reached only by a value outside the enumerators, which then counts as running daily.
    return true;
}

std::size_t longestName(std::uint8_t mode) {
    return mode == shared::kModeTwoLines ? 2 * roster::kLineLength : roster::kLineLength;
}

std::string number(std::size_t n) {
    return std::to_string(n);
}

constexpr std::string_view kPerDutyOne = "Na dyżur przypada "_cp;
constexpr std::string_view kPerDutyFew = "Na dyżur przypadają "_cp;
constexpr std::string_view kPharmacyOne = "apteka"_cp;
constexpr std::string_view kPharmacyFew = "apteki"_cp;
constexpr std::string_view kPharmacyMany = "aptek"_cp;

// "Na dyżur przypada 1 apteka", "Na dyżur przypadają 4 apteki".
std::string pharmaciesPerDutyText(std::size_t count) {
    const auto n = static_cast<long long>(count);
    return std::string(text::pluralWord(n, kPerDutyOne, kPerDutyFew, kPerDutyOne)) +
           text::countText(n, kPharmacyOne, kPharmacyFew, kPharmacyMany);
}

}  // namespace

std::string_view rotationDaysWord(RotationDays days) {
    switch (days) {
        case RotationDays::WorkingDays:
            return "robocze";
        case RotationDays::DaysOff:
            return "wolne";
        case RotationDays::All:
            break;
    }
    return "wszystkie";
}

// Compares with the words rotationDaysWord gives, so the two directions cannot drift apart. The
// match is exact, and days keeps its value when no word fits.
bool rotationDaysFromWord(std::string_view word, RotationDays& days) {
    for (RotationDays d : {RotationDays::All, RotationDays::WorkingDays, RotationDays::DaysOff}) {
        if (rotationDaysWord(d) == word) {
            days = d;
            return true;
        }
    }
    return false;
}

std::size_t maxPharmaciesPerDuty(std::uint8_t mode) {
    switch (mode) {
        case shared::kModeOneLine:
            return roster::kLineCount;
        case shared::kModeTwoLines:
            return roster::kLineCount / 2;
        default:
            // Zero marks a mode that has no line layout for rotations; makeRotation refuses on it
            // before the other checks.
            return 0;
    }
}

sys::Result<RotationDuties> makeRotation(const Rotation& r) {
    const std::size_t maxPerDuty = maxPharmaciesPerDuty(r.mode);
    if (maxPerDuty == 0)
        return sys::invalidInput(std::string("Nieznany tryb pracy: rotacja wymaga trybu 2 albo 4"_cp));
    if (r.pharmacies.empty()) return sys::invalidInput(std::string("Lista aptek do rotacji jest pusta"_cp));
    if (r.perDuty < 1 || r.perDuty > maxPerDuty)
        return sys::invalidInput(text::concat("W trybie "_cp, number(r.mode), " dyżur dzieli od 1 do "_cp,
                                              number(maxPerDuty), " aptek"_cp));
    if (r.perDuty > r.pharmacies.size())
        return sys::invalidInput(text::concat(pharmaciesPerDutyText(r.perDuty), ", a wybrano tylko "_cp,
                                              number(r.pharmacies.size())));
    if (r.start >= r.pharmacies.size())
        return sys::invalidInput(std::string("Apteka rozpoczynająca nie należy do rotacji"_cp));
    if (r.daysPerDuty < 1) return sys::invalidInput(std::string("Dyżur musi trwać co najmniej 1 dzień"_cp));
    if (r.daysPerDuty > kMaxDaysPerDuty)
        return sys::invalidInput(std::string("Dyżur nie może trwać dłużej niż 20 lat"_cp));
    if (!sys::isRealDate(r.first) || !sys::isRealDate(r.last))
        return sys::invalidInput(std::string("Błędna data okresu"_cp));
    for (const sys::Date& end : {r.first, r.last})
        if (!sys::inDateRange(end))
            return sys::invalidInput(text::utf8ToCp852(sys::dateOutOfRangeSentence(end)));
    const Day firstDay = toDay(r.first);
    const Day lastDay = toDay(r.last);
    if (firstDay > lastDay)
        return sys::invalidInput(text::concat("Początek okresu "_cp, sys::formatDate(r.first),
                                              " jest późniejszy niż koniec "_cp, sys::formatDate(r.last)));
    const int length = static_cast<int>((lastDay - firstDay).count()) + 1;
    if (length > kMaxRotationDays)
        return sys::invalidInput(std::string("Okres rotacji jest dłuższy niż 20 lat"_cp));
    // The own-duty marker empties the other lines of its duty, so it cannot share one.
    if (r.perDuty > 1 && std::any_of(r.pharmacies.begin(), r.pharmacies.end(), [](const std::string& name) {
            return pharmacies::isOwnDutyMarker(name.substr(0, roster::kLineLength));
        }))
        return sys::invalidInput(std::string("DYŻUR WŁASNY nie może dzielić dyżuru z inną apteką"_cp));

    RotationDuties out;
    for (const std::string& name : r.pharmacies)
        if (name.size() > longestName(r.mode)) out.cutNames.push_back(name);

    const std::size_t count = r.pharmacies.size();
    std::size_t next = r.start;
    int chosenDays = 0;
    for (Day day = firstDay; day <= lastDay; day += std::chrono::days{1}) {
        const sys::Date date = toDate(day);
        if (!runsOn(r.days, date)) continue;
        if (chosenDays++ % r.daysPerDuty != 0) continue;
        display::LinePlacement placement;
        for (std::size_t i = 0; i < r.perDuty; ++i) {
            display::placePharmacyName(placement, r.pharmacies[next], r.mode);
            next = (next + 1) % count;
        }
        roster::DutyRecord duty;
        duty.Day = date.day;
        duty.Month = date.month;
        duty.Year = date.year;
        for (std::size_t line = 0; line < roster::kLineCount; ++line)
            duty.line(line).setText(placement.lines[line]);
        out.duties.insert(duty);
    }
    if (out.duties.empty())
        return sys::Error{kNoRotationDay,
                          text::concat("Od "_cp, sys::formatDate(r.first), " do "_cp, sys::formatDate(r.last),
                                       " nie ma dnia rotacji (dni "_cp, rotationDaysWord(r.days), ")"_cp)};
    return out;
}

}  // namespace schedule
