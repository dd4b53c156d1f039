#pragma once

#include <memory>
#include <vector>

#include "roster/duty_collection.h"
#include "roster/duty_record.h"

namespace testing_support {

// A roster whose duties fall on these dates, each with one pharmacy line: for the rules that look only
// at the dates.
inline roster::DutyCollection rosterOf(const std::vector<roster::DutyDate>& dates) {
    roster::DutyCollection duties;
    for (const roster::DutyDate& date : dates) {
        auto record = std::make_unique<roster::DutyRecord>();
        record->setDate(date);
        record->Line1.setText("APTEKA");
        duties.insert(std::move(record));
    }
    return duties;
}

}  // namespace testing_support
