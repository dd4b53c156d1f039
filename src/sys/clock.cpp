#include "sys/clock.h"

#include <ctime>
#include <thread>

namespace sys {

LocalTime localTimeAt(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min};
}

Date SystemClock::today() const {
    return localTimeAt(std::time(nullptr)).date;
}

LocalTime SystemClock::localTime() const {
    return localTimeAt(std::time(nullptr));
}

Clock::TimePoint SystemClock::now() const {
    return std::chrono::steady_clock::now();
}

void SystemClock::sleepUntil(TimePoint deadline) {
    std::this_thread::sleep_until(deadline);
}

namespace {
SystemClock systemClock;
Clock* current = &systemClock;
}  // namespace

Clock& clock() {
    return *current;
}
void setClock(Clock* replacement) {
    // Only the pointer is kept, so a replacement must outlive its use.
    current = replacement ? replacement : &systemClock;
}

}  // namespace sys
