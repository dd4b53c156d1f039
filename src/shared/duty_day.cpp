#include "shared/duty_day.h"

#include <chrono>

#include "text/trimmed.h"

namespace shared {

namespace {

constexpr int kHoursInDay = 24;
constexpr int kMinutesInHour = 60;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

ChangeHour ChangeHourInForce;

std::optional<ChangeHour> parseChangeHour(std::string_view text) {
    text = text::trimmed(text);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != colon && !isDigit(text[i])) return std::nullopt;
    int hour = 0;
    for (std::size_t i = 0; i < colon; ++i) hour = hour * 10 + (text[i] - '0');
    const int minute = (text[colon + 1] - '0') * 10 + (text[colon + 2] - '0');
    if (hour >= kHoursInDay || minute >= kMinutesInHour) return std::nullopt;
    return ChangeHour{hour, minute};
}

std::string changeHourText(ChangeHour change) {
    std::string text = std::to_string(change.hour) + ":";
    if (change.minute < 10) text += '0';
    return text + std::to_string(change.minute);
}

sys::Date dutyDayAt(const sys::LocalTime& moment, ChangeHour change) {
    const bool beforeChange =
        moment.hour < change.hour || (moment.hour == change.hour && moment.minute < change.minute);
    if (!beforeChange) return moment.date;
    using namespace std::chrono;
    const sys_days day =
        sys_days(year_month_day(year(moment.date.year), month(static_cast<unsigned>(moment.date.month)),
                                std::chrono::day(static_cast<unsigned>(moment.date.day)))) -
        days{1};
    const year_month_day previous(day);
    return {static_cast<int>(previous.year()), static_cast<int>(static_cast<unsigned>(previous.month())),
            static_cast<int>(static_cast<unsigned>(previous.day()))};
}

sys::Date dutyDayNow() {
    return dutyDayAt(sys::clock().localTime(), ChangeHourInForce);
}

}  // namespace shared
