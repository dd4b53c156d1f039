#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar_view.h"
#include "calendar/calendar_window.h"
#include "roster/duty_record.h"
#include "shared/commands.h"
#include "support/program_state_reset.h"
#include "support/run_until_idle.h"
#include "support/test_clock.h"
#include "tv/platform/headless/headless_backend.h"
#include "tv/views/application.h"
#include "tv/views/desktop.h"

namespace calendar_screen {

// What another window on the desktop hears of picked dates: a copy of each, taken while the broadcast
// is handled (the record lives only that long).
class DateReceiver : public tv::View {
  public:
    DateReceiver() : tv::View(tv::Rect(0, 0, 0, 0)) { eventMask |= tv::evBroadcast; }
    void handleEvent(tv::Event& event) override {
        if (event.what != tv::evBroadcast || event.message.command != cmDatePicked) return;
        picked.push_back(*static_cast<const roster::DutyDate*>(event.message.infoPtr));
    }
    std::vector<roster::DutyDate> picked;
};

// Where the window and its month view appear on the 80x25 screen (the desktop begins on row 1).
inline const tv::Rect kWindowOnScreen(0, 1, 26, 11);
inline const tv::Rect kViewOnScreen(3, 2, 23, 10);
inline constexpr tv::Point kViewOrigin{3, 2};

// The colours of the cyan window's text, as the application palette gives them.
inline constexpr std::uint8_t kNormalAttr = 0x3E;  // yellow on cyan
inline constexpr std::uint8_t kTodayAttr = 0x21;   // blue on green

// A headless 80x25 application with the real colours, a fixed today and the calendar placed as the
// program does it: inserted last, so it is the active window.
class CalendarScreen : public testing::Test {
  protected:
    CalendarScreen() {
        testing_support::resetProgramState();
        app.init();
        receiver = app.deskTop->insert(std::make_unique<DateReceiver>());
    }

    void open(int day, int month, int year) {
        clock.date = {year, month, day};
        window = static_cast<calendar::CalendarWindow*>(
            app.insertWindow(std::make_unique<calendar::CalendarWindow>()));
        ASSERT_NE(window, nullptr);
        view = window->view;
        run();
    }

    void run() { tv::runUntilIdle(app); }
    // A screen point of the month view, given in the view's own coordinates.
    static tv::Point at(int x, int y) { return {kViewOrigin.x + x, kViewOrigin.y + y}; }
    void clickView(int x, int y) { term.click(at(x, y).x, at(x, y).y); }

    std::string viewText() const { return term.text(kViewOnScreen); }
    std::string header() const { return term.textAt(kViewOrigin.x, kViewOrigin.y, 16); }

    testing_support::TestClock clock;
    testing_support::ClockGuard clockGuard{clock};
    tv::HeadlessBackend term;
    tv::Application app{term};
    DateReceiver* receiver = nullptr;
    calendar::CalendarWindow* window = nullptr;
    calendar::CalendarView* view = nullptr;
};

// Rows joined by '\n', as HeadlessBackend::text gives them.
inline std::string lines(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) {
        if (!out.empty()) out += '\n';
        out += r;
    }
    return out;
}

}  // namespace calendar_screen
