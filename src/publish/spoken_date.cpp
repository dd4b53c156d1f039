#include "publish/spoken_date.h"

#include <array>
#include <string_view>

#include "sys/calendar_date.h"

namespace publish {

using namespace std::chrono;

namespace {

// Both in the genitive: "4 stycznia", "od poniedziałku", "do niedzieli".
constexpr std::array<std::string_view, 12> kMonthsOf = {"stycznia", "lutego",       "marca",     "kwietnia",
                                                        "maja",     "czerwca",      "lipca",     "sierpnia",
                                                        "września", "października", "listopada", "grudnia"};
constexpr std::array<std::string_view, 7> kWeekdaysOf = {"niedzieli", "poniedziałku", "wtorku", "środy",
                                                         "czwartku",  "piątku",       "soboty"};

std::string dayAndMonth(Day d) {
    const sys::Date date = toDate(d);
    return std::to_string(date.day) + " " + std::string(kMonthsOf[static_cast<std::size_t>(date.month - 1)]);
}

std::string yearOf(Day d) {
    return std::to_string(toDate(d).year);
}

std::string weekdayOf(Day d) {
    return std::string(kWeekdaysOf[weekday{d}.c_encoding()]);
}

}  // namespace

std::string spokenDay(Day d) {
    return std::string(weekdayName(d)) + ", " + dayAndMonth(d) + " " + yearOf(d);
}

std::string spokenPeriod(Day from, Day to) {
    if (from == to) return spokenDay(from);
    // Built by appending: GCC 12 at -O3 warns falsely of an overlapping memcpy (-Wrestrict) for a
    // literal added in front of a returned string ("od " + weekdayOf(from)).
    std::string text = "od ";
    text += weekdayOf(from);
    text += ' ';
    text += dayAndMonth(from);
    if (yearOf(from) != yearOf(to)) {
        text += ' ';
        text += yearOf(from);
    }
    text += " do ";
    text += weekdayOf(to);
    text += ' ';
    text += dayAndMonth(to);
    text += ' ';
    text += yearOf(to);
    return text;
}

}  // namespace publish
