#pragma once

#include <optional>
#include <string>
#include <vector>

#include "publish/published_duty.h"
#include "roster/duty_collection.h"
#include "sys/result.h"

namespace publish {

inline constexpr std::size_t kNoticeNextDuties = 3;

// What the door notice says: the duty in force (its lines as the board shows them, the own-duty text for
// an own duty) and, smaller, the duties after it.
struct DoorNotice {
    std::vector<std::string> lines;  // UTF-8, only those holding text
    Day from;
    Day to;  // the period of the duty (schedule::dutyPeriod)
    std::vector<PublishedDuty> nextDuties;
};

// The notice for the duty in force on the day (schedule::dutyInForceOn) read from the roster around it,
// or why there is none (code page 852, as every reason). The own-duty text (code page 852 lines, as
// read from its file) stands in for the lines of an own duty, as it does on the board.
sys::Result<DoorNotice> doorNoticeFor(const roster::DutyCollection& duties,
                                      const std::vector<std::string>& ownDutyCp852, Day day);

// "od 15.03.2027 do 21.03.2027".
std::string periodText(Day from, Day to);

// One A4 portrait page, to be read from two metres.
sys::Result<std::string> renderDoorNoticePdf(const DoorNotice& notice);

}  // namespace publish
