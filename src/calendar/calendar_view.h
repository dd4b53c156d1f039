#pragma once

#include <array>
#include <cstdint>

#include "calendar/month_layout.h"
#include "tv/views/view.h"

namespace calendar {

// One month as a grid of weeks, Sunday first, with today's number highlighted. The triangles in the
// header and the keys "+"/Down, "-"/Up step through the months; a click on a day broadcasts that date
// (cmDatePicked) to the desktop. It has no palette of its own: entries 6 and 7 are its window's.
class CalendarView : public tv::View {
  public:
    // Today is read from the clock here, once: the highlight stays on the day the program started.
    explicit CalendarView(const tv::Rect& bounds);

    void draw() override;
    void handleEvent(tv::Event& event) override;

    void NextMonth();
    void PreviousMonth();

    std::uint16_t ShownYear = 0;
    std::uint16_t ShownMonth = 1;
    std::uint16_t ShownMonthDays = 0;  // of the month last drawn
    std::uint16_t TodayYear = 0;
    std::uint16_t TodayMonth = 0;
    std::uint16_t TodayDay = 0;
    // The day number in each cell of the month last drawn, 0 for an empty cell.
    std::array<std::array<std::int16_t, kWeekDays>, kWeekRows> DayGrid{};

    // Colour entries of the window's palette.
    static constexpr std::uint8_t kNormalColor = 6;
    static constexpr std::uint8_t kTodayColor = 7;
    // Header columns of the triangles: up steps forward, down steps back.
    static constexpr int kUpTriangleX = 17;
    static constexpr int kDownTriangleX = 18;
    // The first week row; above it the header and the day names.
    static constexpr int kFirstWeekRow = 2;
    // A day cell is two digits and a blank column.
    static constexpr int kCellWidth = 3;

  private:
    // Lays out the month shown into ShownMonthDays and DayGrid, so a click refers to what is drawn.
    void layOutMonth();
};

}  // namespace calendar
