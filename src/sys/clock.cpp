/*
 * Supplies date and time through one replaceable pointer that starts at the system clock.
 */
#include "sys/clock.h"

#include <ctime>
#include <thread>

namespace sys {

Date SystemClock::today() const {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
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
