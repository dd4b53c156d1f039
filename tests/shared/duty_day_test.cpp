#include "shared/duty_day.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "support/test_clock.h"

namespace {

using shared::ChangeHour;
using shared::dutyDayAt;

std::string shown(const sys::Date& d) {
    return std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year);
}

TEST(ChangeHour, ReadsAndWritesTheHour) {
    struct Case {
        const char* text;
        std::optional<ChangeHour> hour;
    } cases[] = {
        {"8:00", ChangeHour{8, 0}},
        {"08:00", ChangeHour{8, 0}},
        {"0:00", ChangeHour{0, 0}},
        {"23:59", ChangeHour{23, 59}},
        {" 20:30\t", ChangeHour{20, 30}},
        {"24:00", std::nullopt},
        {"8:60", std::nullopt},
        {"8", std::nullopt},
        {"8.00", std::nullopt},
        {"8:0", std::nullopt},
        {"8:000", std::nullopt},
        {"008:00", std::nullopt},
        {":00", std::nullopt},
        {"-1:00", std::nullopt},
        {"8:0a", std::nullopt},
        {"", std::nullopt},
        {"8 :00", std::nullopt},
        {"20:00-8:00", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(shared::parseChangeHour(c.text), c.hour) << c.text;
    EXPECT_EQ(shared::changeHourText({8, 0}), "8:00");
    EXPECT_EQ(shared::changeHourText({20, 5}), "20:05");
    EXPECT_EQ(shared::changeHourText({0, 0}), "0:00");
}

TEST(DutyDay, AMomentBelongsToTheDayItsChangeHourStarted) {
    struct Case {
        sys::LocalTime moment;
        ChangeHour change;
        sys::Date day;
    } cases[] = {
        {{{2027, 1, 5}, 3, 0}, {8, 0}, {2027, 1, 4}},
        {{{2027, 1, 5}, 7, 59}, {8, 0}, {2027, 1, 4}},
        {{{2027, 1, 5}, 8, 0}, {8, 0}, {2027, 1, 5}},
        {{{2027, 1, 5}, 8, 1}, {8, 0}, {2027, 1, 5}},
        {{{2027, 1, 5}, 0, 0}, {8, 0}, {2027, 1, 4}},
        {{{2027, 1, 5}, 23, 59}, {8, 0}, {2027, 1, 5}},
        // Across a month's, a year's and a leap day's ends.
        {{{2027, 1, 1}, 7, 0}, {8, 0}, {2026, 12, 31}},
        {{{2027, 3, 1}, 0, 30}, {8, 0}, {2027, 2, 28}},
        {{{2028, 3, 1}, 0, 30}, {8, 0}, {2028, 2, 29}},
        // A custom hour: an evening duty from 20:00.
        {{{2027, 1, 5}, 19, 59}, {20, 0}, {2027, 1, 4}},
        {{{2027, 1, 5}, 20, 0}, {20, 0}, {2027, 1, 5}},
        {{{2027, 1, 6}, 3, 0}, {20, 0}, {2027, 1, 5}},
        {{{2027, 1, 5}, 8, 29}, {8, 30}, {2027, 1, 4}},
        {{{2027, 1, 5}, 8, 30}, {8, 30}, {2027, 1, 5}},
        // Midnight as the change hour: the calendar's day.
        {{{2027, 1, 5}, 0, 0}, {0, 0}, {2027, 1, 5}},
        {{{2027, 1, 5}, 23, 59}, {0, 0}, {2027, 1, 5}},
    };
    for (const auto& c : cases) {
        const sys::Date day = dutyDayAt(c.moment, c.change);
        EXPECT_EQ(shown(day), shown(c.day))
            << shown(c.moment.date) << " " << c.moment.hour << ":" << c.moment.minute << " with "
            << shared::changeHourText(c.change);
    }
}

TEST(DutyDay, NowFollowsTheProgramsClockAndChangeHour) {
    testing_support::TestClock clock({2027, 1, 5});
    testing_support::ClockGuard guard(clock);
    clock.hour = 3;
    EXPECT_EQ(shown(shared::dutyDayNow()), "4.1.2027");
    clock.hour = 8;
    EXPECT_EQ(shown(shared::dutyDayNow()), "5.1.2027");
    shared::ChangeHourInForce = {9, 0};
    EXPECT_EQ(shown(shared::dutyDayNow()), "4.1.2027");
    shared::ChangeHourInForce = shared::kDefaultChangeHour;
}

// The wall clock of the pharmacy's zone decides on the days its clocks move, not the hours since
// midnight: on 28 March 2027 Warsaw goes from 2:00 to 3:00, on 31 October from 3:00 back to 2:00.
class WarsawTime : public testing::Test {
  protected:
    WarsawTime() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        ::setenv("TZ", "Europe/Warsaw", 1);
        ::tzset();
    }
    ~WarsawTime() override {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    std::optional<std::string> saved_;
};

TEST_F(WarsawTime, TheChangeHourHoldsOnTheDaysTheClocksMove) {
    struct Case {
        std::time_t utc;  // seconds since 1970 in UTC
        ChangeHour change;
        sys::Date day;
        int hour, minute;  // the local wall clock
    } cases[] = {
        // 28.03.2027 05:30 UTC is 7:30 in summer time (a fixed UTC+1 would say 6:30), 06:00 UTC is 8:00.
        {1806211800, {8, 0}, {2027, 3, 27}, 7, 30},
        {1806213600, {8, 0}, {2027, 3, 28}, 8, 0},
        // 00:59 UTC is 1:59 winter time, then 01:00 UTC is 3:00 summer time.
        {1806195540, {2, 30}, {2027, 3, 27}, 1, 59},
        {1806195600, {2, 30}, {2027, 3, 28}, 3, 0},
        // 31.10.2027 06:59 UTC is 07:59 in winter time; 07:00 UTC is 8:00.
        {1824965940, {8, 0}, {2027, 10, 30}, 7, 59},
        {1824966000, {8, 0}, {2027, 10, 31}, 8, 0},
        // The repeated hour: 00:30 UTC is 2:30 summer time, 01:30 UTC is 2:30 winter time; both before 8:00.
        {1824942600, {8, 0}, {2027, 10, 30}, 2, 30},
        {1824946200, {8, 0}, {2027, 10, 30}, 2, 30},
        // A winter day: UTC+1.
        {1799132400, {8, 0}, {2027, 1, 5}, 8, 0},
        {1799110800, {8, 0}, {2027, 1, 4}, 2, 0},
    };
    for (const auto& c : cases) {
        const sys::LocalTime local = sys::localTimeAt(c.utc);
        EXPECT_EQ(local.hour, c.hour) << c.utc;
        EXPECT_EQ(local.minute, c.minute) << c.utc;
        EXPECT_EQ(shown(dutyDayAt(local, c.change)), shown(c.day)) << c.utc;
    }
}

}  // namespace
