#include "schedule/polish_holidays.h"

#include <algorithm>
#include <chrono>

#include "schedule/duty_periods.h"
#include "text/cp852.h"

namespace schedule {

using namespace text::literals;
using std::chrono::days;

namespace {

// Christmas Eve became a day off in 2025.
constexpr int kChristmasEveFirstYear = 2025;

// Days after Easter Sunday.
constexpr days kEasterMonday{1};
constexpr days kPentecost{49};
constexpr days kCorpusChristi{60};

struct FixedHoliday {
    int month;
    int day;
    std::string_view name;
};

constexpr FixedHoliday kFixed[] = {
    {1, 1, "Nowy Rok"_cp},
    {1, 6, "Święto Trzech Króli"_cp},
    {5, 1, "Święto Pracy"_cp},
    {5, 3, "Święto Konstytucji 3 Maja"_cp},
    {8, 15, "Wniebowzięcie Najświętszej Maryi Panny"_cp},
    {11, 1, "Wszystkich Świętych"_cp},
    {11, 11, "Narodowe Święto Niepodległości"_cp},
    {12, 24, "Wigilia Bożego Narodzenia"_cp},
    {12, 25, "Boże Narodzenie (pierwszy dzień)"_cp},
    {12, 26, "Boże Narodzenie (drugi dzień)"_cp},
};

// Depends on the year for 24 December alone: false for 2024, true from 2025 on. The other entries
// apply to any year asked about, whatever the law was then.
bool fixedHolidayApplies(const FixedHoliday& holiday, int year) {
    return !(holiday.month == 12 && holiday.day == 24 && year < kChristmasEveFirstYear);
}

}  // namespace

// The well-known integer method for the Gregorian Easter; the divisions must truncate. For 2025, a
// is 11, h is 23 (days from 21 March to the full moon), l is 6 (days on to the Sunday, less one)
// and m is 0. The sum 23 + 6 + 114 = 143 gives month 143 / 31 = 4 and day 143 % 31 + 1 = 20, so 20
// April.
sys::Date easterSunday(int year) {
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return sys::Date{year, month, day};
}

std::vector<PublicHoliday> publicHolidays(int year) {
    std::vector<PublicHoliday> out;
    for (const FixedHoliday& h : kFixed)
        if (fixedHolidayApplies(h, year)) out.push_back({sys::Date{year, h.month, h.day}, h.name});
    const Day easter = toDay(easterSunday(year));
    out.push_back({toDate(easter), "Wielkanoc"_cp});
    out.push_back({toDate(easter + kEasterMonday), "Poniedziałek Wielkanocny"_cp});
    out.push_back({toDate(easter + kPentecost), "Zielone Świątki"_cp});
    out.push_back({toDate(easter + kCorpusChristi), "Boże Ciało"_cp});
    std::sort(out.begin(), out.end(),
              [](const PublicHoliday& a, const PublicHoliday& b) { return toDay(a.date) < toDay(b.date); });
    return out;
}

bool isPublicHoliday(const sys::Date& date) {
    for (const FixedHoliday& h : kFixed)
        if (h.month == date.month && h.day == date.day) return fixedHolidayApplies(h, date.year);
    const days offset = toDay(date) - toDay(easterSunday(date.year));
    return offset == days{0} || offset == kEasterMonday || offset == kPentecost || offset == kCorpusChristi;
}

bool isDayOff(const sys::Date& date) {
    const std::chrono::weekday w{toDay(date)};
    return w == std::chrono::Saturday || w == std::chrono::Sunday || isPublicHoliday(date);
}

}  // namespace schedule
