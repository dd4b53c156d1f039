#include "publish/polish_holiday_names.h"

#include <map>
#include <memory>
#include <vector>

#include "schedule/polish_holidays.h"
#include "text/cp852.h"

namespace publish {

HolidayNames polishHolidayNames() {
    // The holidays of each year are worked out once, when the first day of that year is asked for.
    auto years = std::make_shared<std::map<int, std::map<Day, std::string>>>();
    return [years](Day d) -> std::optional<std::string> {
        const sys::Date date = toDate(d);
        auto year = years->find(date.year);
        if (year == years->end()) {
            std::map<Day, std::string> names;
            for (const schedule::PublicHoliday& holiday : schedule::publicHolidays(date.year))
                names.emplace(toDay(holiday.date), text::cp852ToUtf8(holiday.name));
            year = years->emplace(date.year, std::move(names)).first;
        }
        auto found = year->second.find(d);
        if (found == year->second.end()) return std::nullopt;
        return found->second;
    };
}

}  // namespace publish
