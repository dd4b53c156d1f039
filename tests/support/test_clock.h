#pragma once

#include <chrono>
#include <vector>

#include "sys/clock.h"

namespace testing_support {

// A clock for tests: today is whatever the test sets, and a pause ends at once, moving the time on to
// its deadline and recording it.
class TestClock : public sys::Clock {
  public:
    explicit TestClock(sys::Date day = {2024, 3, 20}) : date(day) {}

    sys::Date today() const override { return date; }
    TimePoint now() const override { return now_; }
    void sleepUntil(TimePoint deadline) override {
        deadlines.push_back(deadline);
        if (deadline > now_) now_ = deadline;
    }
    void advance(std::chrono::steady_clock::duration d) { now_ += d; }

    sys::Date date;
    std::vector<TimePoint> deadlines;

  private:
    TimePoint now_ = TimePoint{} + std::chrono::hours(1);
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
