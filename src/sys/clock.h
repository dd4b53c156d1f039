#pragma once

#include <chrono>

namespace sys {

struct Date {
    int year = 0;
    int month = 0;  // 1 = January
    int day = 0;
};

// Today's date and a monotonic time for pauses. The program uses SystemClock; tests inject their own.
class Clock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual Date today() const = 0;
    virtual TimePoint now() const = 0;
    // Sleeps until the deadline; never busy-waits.
    virtual void sleepUntil(TimePoint deadline) = 0;
};

class SystemClock : public Clock {
  public:
    Date today() const override;
    TimePoint now() const override;
    void sleepUntil(TimePoint deadline) override;
};

// The clock the program's operations read; tests replace it with setClock.
Clock& clock();
void setClock(Clock* replacement);  // nullptr restores the system clock

}  // namespace sys
