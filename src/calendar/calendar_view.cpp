/*
 * Paints one month and turns clicks and keys into month steps or a picked date. ShownYear and
 * ShownMonth say what to show, and DayGrid holds the day number behind each cell. Stepping changes
 * only the first two; draw rebuilds the grid from them, and a click reads the day from it. A
 * caller of NextMonth or PreviousMonth must therefore redraw, or a click would still hit the old
 * month's cells.
 */
#include "calendar/calendar_view.h"

#include <cstdio>
#include <string_view>

#include "roster/duty_record.h"
#include "shared/commands.h"
#include "sys/clock.h"
#include "tv/core/keys.h"
#include "tv/views/application.h"
#include "tv/views/desktop.h"

namespace calendar {

namespace {

// The triangles of the PC character set; the code page table draws them as ▲ and ▼.
constexpr char kUpTriangle = '\x1E';
constexpr char kDownTriangle = '\x1F';

}  // namespace

CalendarView::CalendarView(const tv::Rect& bounds) : tv::View(bounds) {
    options |= tv::ofSelectable;
    // In Turbo Vision these events repeat while the button is held, so a held triangle keeps
    // stepping.
    eventMask |= tv::evMouseAuto;
    const sys::Date today = sys::clock().today();
    TodayDay = static_cast<std::uint16_t>(today.day);
    TodayMonth = static_cast<std::uint16_t>(today.month);
    TodayYear = static_cast<std::uint16_t>(today.year);
    ShownYear = TodayYear;
    ShownMonth = TodayMonth;
    layOutMonth();
}

void CalendarView::layOutMonth() {
    // The calendar:: prefix is needed: without it the name would mean the member being assigned.
    ShownMonthDays = static_cast<std::uint16_t>(calendar::ShownMonthDays(ShownMonth, ShownYear));
    DayGrid = buildMonthGrid(ShownMonth, ShownYear).cells;
}

void CalendarView::draw() {
    const std::uint8_t normal = static_cast<std::uint8_t>(getColor(kNormalColor));
    const std::uint8_t today = static_cast<std::uint8_t>(getColor(kTodayColor));
    layOutMonth();

    tv::DrawBuffer b(size.x);
    b.moveChar(0, U' ', normal, size.x);
    // Months count from 1 and the names from 0, so ShownMonth must stay within 1 to 12.
    b.moveStr(0, MonthNames[ShownMonth - 1u], normal);
    char year[8];
    std::snprintf(year, sizeof year, "%4u", static_cast<unsigned>(ShownYear));
    b.moveStr(static_cast<int>(kMonthNameWidth), year, normal);
    b.moveStr(kUpTriangleX, std::string_view(&kUpTriangle, 1), normal);
    b.moveStr(kDownTriangleX, std::string_view(&kDownTriangle, 1), normal);
    writeLine(0, 0, size.x, 1, b);

    b.moveChar(0, U' ', normal, size.x);
    b.moveStr(0, DayHeader, normal);
    writeLine(0, 1, size.x, 1, b);

    // Year and month must both match, or the same day number would light up in other months.
    const bool todaysMonth = ShownYear == TodayYear && ShownMonth == TodayMonth;
    for (int row = 0; row < kWeekRows; ++row) {
        b.moveChar(0, U' ', normal, size.x);
        for (int col = 0; col < kWeekDays; ++col) {
            const int d = DayGrid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            if (d == 0) continue;
            char number[8];
            std::snprintf(number, sizeof number, "%2d", d);
            b.moveStr(kCellWidth * col, number, todaysMonth && d == TodayDay ? today : normal);
        }
        writeLine(0, kFirstWeekRow + row, size.x, 1, b);
    }
}

void CalendarView::NextMonth() {
    const YearMonth next = calendar::NextMonth({ShownYear, ShownMonth});
    ShownYear = next.year;
    ShownMonth = next.month;
}

void CalendarView::PreviousMonth() {
    const YearMonth previous = calendar::PreviousMonth({ShownYear, ShownMonth});
    ShownYear = previous.year;
    ShownMonth = previous.month;
}

void CalendarView::handleEvent(tv::Event& event) {
    // The base class goes first because that is where Turbo Vision selects a pressed view, and the
    // next test needs the result.
    tv::View::handleEvent(event);
    if (!(state & tv::sfSelected)) return;

    // Nothing here clears the event: the framework's further handling still sees it.
    if (event.what & (tv::evMouseDown | tv::evMouseAuto)) {
        const tv::Point at = makeLocal(event.mouse.where);
        if (at.y == 0 && at.x == kUpTriangleX) {
            NextMonth();
            drawView();
        } else if (at.y == 0 && at.x == kDownTriangleX) {
            PreviousMonth();
            drawView();
        }
        if (at.y < kFirstWeekRow || at.y >= kFirstWeekRow + kWeekRows) return;
        // The third column of a cell is its gap: x 7 has remainder 1 and falls in column 2, while
        // x 8 hits the gap. The sign is tested as well because -1 / 3 is 0 and would pass for
        // Sunday.
        if (at.x < 0 || at.x % kCellWidth == kCellWidth - 1) return;
        const int col = at.x / kCellWidth;
        // x 21 would be column 7, past Saturday and outside the grid.
        if (col >= kWeekDays) return;
        roster::DutyDate picked{
            DayGrid[static_cast<std::size_t>(at.y - kFirstWeekRow)][static_cast<std::size_t>(col)],
            ShownMonth, ShownYear};
        // The address of a local is sent, so a receiver must copy the date before it returns.
        if (tv::Desktop* desk = tv::desktop()) tv::message(desk, tv::evBroadcast, cmDatePicked, &picked);
    } else if (event.what == tv::evKeyDown) {
        const std::uint16_t key = event.keyDown.keyCode;
        const std::uint8_t ch = event.keyDown.charCode();
        if (ch == '+' || key == tv::kbDown)
            NextMonth();
        else if (ch == '-' || key == tv::kbUp)
            PreviousMonth();
        drawView();
    }
}

}  // namespace calendar
