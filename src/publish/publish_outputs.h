#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publish/pharmacy_facts.h"
#include "publish/published_duty.h"
#include "roster/duty_collection.h"
#include "sys/result.h"

namespace publish {

// Days from one to another, both included.
struct DayRange {
    Day from;
    Day to;
};

// A schedule longer than this is refused: nobody prints it, and it would take long to lay out.
inline constexpr int kLongestScheduleYears = 20;

// A whole month.
DayRange monthRange(int month, int year);

// "3.2027", "03.2027" or "2027-03": a month and its year; none for anything else.
std::optional<DayRange> parseMonth(std::string_view text);

// The days a schedule covers: the given ends, an open start from the first duty, an open end to the last
// day of the last duty's period. Why not, in code page 852: no duties to fill an open end, a range too long,
// or one reaching outside the years the program publishes.
sys::Result<DayRange> scheduleRange(const std::vector<PublishedDuty>& duties, std::optional<Day> from,
                                    std::optional<Day> to);

// The month schedule or any range as PDF or as a web page, Poland's holidays marked; refused for a
// range that reaches outside the years the program publishes.
// Each pharmacy has its address and phone under its name when the facts give them (readPharmacyFacts).
sys::Result<std::string> schedulePdf(const std::vector<PublishedDuty>& duties, DayRange range,
                                     const PharmacyFacts& facts = {});
sys::Result<std::string> scheduleHtml(const std::vector<PublishedDuty>& duties, DayRange range,
                                      const PharmacyFacts& facts = {});

// A door notice made: its PDF and what it is, "ogłoszenie o dyżurze od 15.03.2027 do 21.03.2027" (UTF-8),
// for the sentence that says where it was saved.
struct DoorNoticeFile {
    std::string pdf;
    std::string said;
    // The pharmacies on it without an address or a phone (missingDetails).
    std::vector<std::string> missing;
};

// The door notice of the duty in force on the day (doorNoticeFor), the one way both the menu and
// dyzury-grafik make it; an own duty shows the own-duty text (code page 852 lines, as read from its file),
// each pharmacy its address and phone, the duty its hours (readPharmacyFacts).
sys::Result<DoorNoticeFile> doorNoticePdf(const roster::DutyCollection& duties,
                                          const std::vector<std::string>& ownDutyCp852, Day day,
                                          const PharmacyFacts& facts = {});

// "grafik-2027-03.pdf", "ogloszenie-2027-03-15.pdf": the names under which printing saves its PDF.
std::string scheduleFileName(DayRange range);
std::string noticeFileName(Day day);

}  // namespace publish
