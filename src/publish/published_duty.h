#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "roster/duty_collection.h"
#include "schedule/duty_periods.h"
#include "sys/clock.h"
#include "sys/result.h"

namespace publish {

// The calendar day of the roster's periods (std::chrono::sys_days) and its conversions.
using schedule::Day;
using schedule::toDate;
using schedule::toDay;

// "05.03.2027".
std::string dateText(Day day);

// None when every day from `from` to `to` lies within the years every output can hold
// (sys::kFirstYear to sys::kLastYear); else the one refusal for the first end outside them (code page 852).
std::optional<sys::Error> outsideDateRange(Day from, Day to);
inline std::optional<sys::Error> outsideDateRange(Day day) {
    return outsideDateRange(day, day);
}
// The Polish weekday name, small letters, UTF-8: "poniedziałek".
std::string_view weekdayName(Day day);
// The month's name as a title uses it, UTF-8: "marzec".
std::string_view monthName(int month);
bool isWeekend(Day day);

// One duty as it leaves the program: its period (schedule::dutyPeriod: to the day before the next
// duty, the roster's last one for one period of the roster) and the four lines in UTF-8 as the pharmacy
// typed them (trailing blanks dropped: mode 4 pads a short second line with them).
struct PublishedDuty {
    Day start;
    Day last;  // the last day of its period
    std::array<std::string, roster::kLineCount> lines;
    bool ownDuty = false;  // the first line is the own-duty marker
    // The lines that hold text, in order.
    std::vector<std::string> shownLines() const;
};

// The duties of a roster as publishedDuties gives them, one at a time, so an output of a big roster holds
// one duty's texts at a time rather than every duty's.
class PublishedDutyCursor {
  public:
    // From the first duty of the roster, or from the duty at index first (the next real one from there),
    // up to the duty before index end.
    PublishedDutyCursor(const roster::DutyCollection& duties, const std::vector<std::string>& ownDutyCp852,
                        std::size_t first = 0, std::size_t end = SIZE_MAX);
    // The next duty with a real date (its period ended by the one after it); false after the last.
    bool next(PublishedDuty& duty);

  private:
    const roster::DutyCollection& duties_;
    std::array<std::string, roster::kLineCount> ownLines_;
    bool ownText_ = false;
    std::size_t index_;
    std::size_t end_;
};

// Every duty of the roster with a real calendar date, in date order. A duty with an impossible date is
// left out and does not end the duty before it. An own duty shows the own-duty text (code page 852
// lines, as read from its file) as the board does, when that text has any.
std::vector<PublishedDuty> publishedDuties(const roster::DutyCollection& duties,
                                           const std::vector<std::string>& ownDutyCp852 = {});

// Of those duties, only the ones an output of the days from `from` to `to` shows
// (schedule::dutiesInForceBetween), then `after` more. Read from the roster around those days, so a big
// roster is never published whole.
std::vector<PublishedDuty> publishedDutiesBetween(const roster::DutyCollection& duties,
                                                  const std::vector<std::string>& ownDutyCp852, Day from,
                                                  Day to, std::size_t after = 0);
// The first and the last of those duties (one when the roster has one, none when it has none): what an
// output whose days are open at one end needs to know to close them.
std::vector<PublishedDuty> publishedEnds(const roster::DutyCollection& duties,
                                         const std::vector<std::string>& ownDutyCp852);

// Lines one after another with the separator between them (shownLines and the like: lines with text).
std::string joinedLines(const std::vector<std::string>& lines, std::string_view separator);

// The code page 852 text of one line as UTF-8, trailing blanks dropped.
std::string lineText(std::string_view cp852);

}  // namespace publish
