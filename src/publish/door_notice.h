#pragma once

#include <optional>
#include <string>
#include <vector>

#include "publish/published_duty.h"
#include "sys/result.h"

namespace publish {

inline constexpr std::size_t kNoticeNextDuties = 3;

// What the door notice says: the duty in force (its lines as the board shows them, the own-duty text for
// an own duty) and, smaller, the duties after it.
struct DoorNotice {
    std::vector<std::string> lines;  // UTF-8, only those holding text
    Day from;
    std::optional<Day> to;  // the day before the next duty; none when no duty follows
    std::vector<PublishedDuty> nextDuties;
};

// The notice for the duty in force on the day, or why there is none (code page 852, as every reason).
// ownDutyLines (UTF-8) stand in for the lines of an own duty, as they do on the board.
sys::Result<DoorNotice> doorNoticeFor(const std::vector<PublishedDuty>& duties, Day day,
                                      const std::vector<std::string>& ownDutyLines);

// "od 15.03.2027 do 21.03.2027", or "od 15.03.2027" when no duty follows.
std::string periodText(Day from, std::optional<Day> to);

// One A4 portrait page, to be read from two metres.
sys::Result<std::string> renderDoorNoticePdf(const DoorNotice& notice);

}  // namespace publish
