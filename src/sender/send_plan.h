#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "display/send_lines.h"
#include "roster/duty_record.h"
#include "sender/options.h"
#include "sys/clock.h"

namespace sender {

// What is sent: the lines of the duty in force, the own-duty text because that duty is the own-duty
// marker, or the own-duty text because --wlasny asked for it.
enum class PlanSource { Duty, OwnDutyOfMarker, OwnDuty };

struct SendPlan {
    PlanSource source = PlanSource::Duty;
    sys::Date day;                 // the day the duty in force was chosen for
    roster::DutyDate dutyDate;     // the start of the duty in force (not for PlanSource::OwnDuty)
    display::SendLinesText lines;  // code page 852, as they go into the frames
    std::uint8_t base = display::kDutyBase;
    std::uint8_t port = 0;  // 0 = COM1, 1 = COM2
    std::string device;     // the port's device
};

// Why nothing can be sent: the exit code and a one-line reason in UTF-8.
struct Failure {
    int exitCode = 0;
    std::string reason;
};

// Reads the settings, the roster and the own-duty text of the data directory and chooses what the
// WYŚLIJ button would send on the given day. Writes nothing.
std::variant<SendPlan, Failure> makeSendPlan(const Options& options, sys::Date day);

// The path of a data file known by its fixed name, found whatever its letter case: the bare name in the
// current directory, or inside the -C directory.
std::string dataFile(const Options& options, std::string_view name);

// "COM1 (/dev/ttyUSB0)".
std::string portName(const SendPlan& plan);

}  // namespace sender
