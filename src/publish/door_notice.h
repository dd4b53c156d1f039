#pragma once

#include <optional>
#include <string>
#include <vector>

#include "publish/pharmacy_facts.h"
#include "publish/published_duty.h"
#include "roster/duty_collection.h"
#include "sys/result.h"

namespace publish {

// The most duties after the one in force that a notice shows; it shows as many of them as its page holds.
inline constexpr std::size_t kNoticeNextDuties = 6;

// One duty of the notice: its period (schedule::dutyPeriod) and the pharmacies its lines name, with their
// addresses and phones.
struct NoticeDuty {
    Day from;
    Day to;
    std::vector<NamedPharmacy> pharmacies;
};

// What the door notice says: the duty in force (its lines as the board shows them, the own-duty text for
// an own duty), the duty's hours when they are set, and, smaller, the duties after it.
struct DoorNotice {
    NoticeDuty inForce;
    std::string dutyHours;  // UTF-8; empty when not set
    std::vector<NoticeDuty> nextDuties;
};

// The notice for the duty in force on the day (schedule::dutyInForceOn) read from the roster around it,
// or why there is none (code page 852, as every reason). The own-duty text (code page 852 lines, as
// read from its file) stands in for the lines of an own duty, as it does on the board.
sys::Result<DoorNotice> doorNoticeFor(const roster::DutyCollection& duties,
                                      const std::vector<std::string>& ownDutyCp852, Day day,
                                      const PharmacyFacts& facts = {});

// "od 15.03.2027 do 21.03.2027"; a one-day duty "w dniu 15.03.2027".
std::string periodText(Day from, Day to);

// A notice drawn: the PDF, and the size the names of the duty in force took, in points.
struct DrawnNotice {
    std::string pdf;
    double nameSizePt = 0;
    std::size_t nextDutiesShown = 0;
};

// The smallest sizes of the notice, in points: the names of the duty in force, their addresses and
// phones, and the duties after it. A name goes below its smallest size only when the pharmacies of the
// duty cannot fit the page at it.
inline constexpr double kNoticeNamePt = 48;
inline constexpr double kNoticeDetailsPt = 28;
inline constexpr double kNoticeNextPt = 18;

// One A4 portrait page, to be read from the street: the heading, the day or period as people say it,
// each pharmacy's name, address and phone, the duty's hours, then as many of the duties after it as fit.
sys::Result<DrawnNotice> drawDoorNotice(const DoorNotice& notice);
// The PDF of drawDoorNotice.
sys::Result<std::string> renderDoorNoticePdf(const DoorNotice& notice);

// The pharmacies on the notice (the duty in force and the first nextShown after it) whose address or
// phone the details file lacks, each once (UTF-8): "brak adresu i telefonu apteki APTEKA POD ORŁEM".
std::vector<std::string> missingDetails(const DoorNotice& notice, std::size_t nextShown);

}  // namespace publish
