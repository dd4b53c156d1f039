#pragma once

#include <chrono>
#include <ctime>

namespace sys {

struct Date {
    int year = 0;
    int month = 0;  // 1 = January
    int day = 0;
    bool operator==(const Date&) const = default;
};

// A moment as the wall clock of the local time zone shows it.
struct LocalTime {
    Date date;
    int hour = 0;  // 0-23
    int minute = 0;
};

// The wall-clock time of a moment in the local time zone (the TZ variable, else the system's zone).
LocalTime localTimeAt(std::time_t moment);

// Today's date and a monotonic time for pauses. The program uses SystemClock; tests inject their own.
class Clock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual Date today() const = 0;
    // The wall-clock time now. A clock that keeps only the day shows noon on it, the middle of the day,
    // whatever hour a day's duty hands over at.
    virtual LocalTime localTime() const { return {today(), 12, 0}; }
    virtual TimePoint now() const = 0;
    // Sleeps until the deadline; never busy-waits.
    virtual void sleepUntil(TimePoint deadline) = 0;
};

class SystemClock : public Clock {
  public:
    Date today() const override;
    LocalTime localTime() const override;
    TimePoint now() const override;
    void sleepUntil(TimePoint deadline) override;
};

// The clock the program's operations read; tests replace it with setClock.
Clock& clock();
void setClock(Clock* replacement);  // nullptr restores the system clock

}  // namespace sys
