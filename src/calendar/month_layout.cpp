/*
 * Lays out a month page by pure arithmetic, with no state kept between calls. buildMonthGrid takes
 * the weekday of day 1 and the month's length and numbers the cells from there; the two stepping
 * functions move the shown month across year ends.
 */
#include "calendar/month_layout.h"

#include "text/cp852.h"

namespace calendar {

using namespace text::literals;

const std::array<std::string_view, 12> MonthNames = {
    "Styczeń     "_cp, "Luty        "_cp, "Marzec      "_cp, "Kwiecień    "_cp,
    "Maj         "_cp, "Czerwiec    "_cp, "Lipiec      "_cp, "Sierpień    "_cp,
    "Wrzesień    "_cp, "Październik "_cp, "Listopad    "_cp, "Grudzień    "_cp,
};

const std::string_view DayHeader = "Ni Po Wt Śr Cz Pi So"_cp;

namespace {

std::int16_t wrap16(int value) {
    return static_cast<std::int16_t>(value);
}

}  // namespace

int DayOfWeek(int day, int month, int year) {
    std::int16_t d = wrap16(day);
    std::int16_t m = wrap16(month);
    std::int16_t y = wrap16(year);
    // January and February count as months 11 and 12 of the year before, so a leap day falls at
    // the year's end.
    if (m < 3) {
        m = wrap16(m + 10);
        y = wrap16(y - 1);
    } else {
        m = wrap16(m - 2);
    }
    const std::int16_t century = wrap16(y / 100);
    const std::int16_t yy = wrap16(y % 100);
    std::int16_t w = wrap16((26 * m - 2) / 10);
    // For 1 March 2024 m is 1, yy 24 and century 20: 2 + 1 + 24 + 6 + 5 - 40 = -2. The remainder
    // is -2, and adding 7 gives 5, Friday.
    w = wrap16(w + d + yy + yy / 4 + century / 4 - 2 * century);
    w = wrap16(w % 7);
    if (w < 0) w = wrap16(w + 7);
    return w;
}

bool isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int ShownMonthDays(int month, int year) {
    return DaysInMonth[static_cast<std::size_t>(month - 1)] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

MonthGrid buildMonthGrid(int month, int year) {
    MonthGrid grid;
    const int days = ShownMonthDays(month, year);
    // The count starts at zero or below unless day 1 is a Sunday: a month starting on Friday
    // begins at -4, so five cells stay empty.
    int d = 1 - DayOfWeek(1, month, year);
    for (auto& row : grid.cells) {
        for (auto& cell : row) {
            cell = d < 1 || d > days ? std::int16_t{0} : static_cast<std::int16_t>(d);
            ++d;
        }
    }
    return grid;
}

YearMonth NextMonth(YearMonth shown) {
    if (shown.month >= 12) return {static_cast<std::uint16_t>(shown.year + 1), 1};
    return {shown.year, static_cast<std::uint16_t>(shown.month + 1)};
}

YearMonth PreviousMonth(YearMonth shown) {
    if (shown.month <= 1) return {static_cast<std::uint16_t>(shown.year - 1), 12};
    return {shown.year, static_cast<std::uint16_t>(shown.month - 1)};
}

}  // namespace calendar
