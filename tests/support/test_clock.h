#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "sys/clock.h"

namespace testing_support {

// A clock for tests: today is whatever the test sets, and a pause ends at once, moving the time on to
// its deadline and recording it. Time stands still otherwise, until a test (or a fake port) advances it.
class TestClock : public sys::Clock {
  public:
    explicit TestClock(sys::Date day = {2024, 3, 20}) : date(day) {}

    sys::Date today() const override { return date; }
    sys::LocalTime localTime() const override { return {date, hour, minute}; }
    TimePoint now() const override { return now_; }
    void sleepUntil(TimePoint deadline) override {
        deadlines.push_back(deadline);
        if (onSleep) onSleep();
        if (deadline > now_) now_ = deadline;
    }
    void advance(std::chrono::steady_clock::duration d) { now_ += d; }
    // The moment the clock shows before anything moved it.
    static TimePoint start() { return TimePoint{} + std::chrono::hours(1); }

    sys::Date date;
    // The wall-clock time on that day: noon unless a test sets it.
    int hour = 12;
    int minute = 0;
    std::vector<TimePoint> deadlines;
    // Called on each pause before the time moves, for tests that check the order of a sending.
    std::function<void()> onSleep;

  private:
    TimePoint now_ = start();
};

// Installs a clock as the program's clock for the life of the guard.
class ClockGuard {
  public:
    explicit ClockGuard(sys::Clock& clock) { sys::setClock(&clock); }
    ~ClockGuard() { sys::setClock(nullptr); }
    ClockGuard(const ClockGuard&) = delete;
    ClockGuard& operator=(const ClockGuard&) = delete;
};

}  // namespace testing_support
