#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "display/send_lines.h"
#include "roster/duty_record.h"
#include "schedule/roster_end.h"
#include "sender/options.h"
#include "sys/clock.h"

namespace sender {

// What is sent: the lines of the duty in force, the own-duty text because that duty is the own-duty
// marker, or the own-duty text because --wlasny asked for it.
enum class PlanSource { Duty, OwnDutyOfMarker, OwnDuty };

struct SendPlan {
    PlanSource source = PlanSource::Duty;
    sys::Date day;                 // the day the duty in force was chosen for
    std::string dayReason;         // why that day, UTF-8: "podany w --dzien", "teraz 05.01.2027 3:00, ..."
    roster::DutyDate dutyDate;     // the start of the duty in force (not for PlanSource::OwnDuty)
    display::SendLinesText lines;  // code page 852, as they go into the frames
    std::uint8_t base = display::kDutyBase;
    std::uint8_t port = 0;  // 0 = COM1, 1 = COM2
    std::string device;     // the port's device
    // The roster runs out on the day (not for PlanSource::OwnDuty, which reads no roster).
    std::optional<schedule::RosterEnd> rosterEnd;
    // What the run should say on standard error whatever happens next (UTF-8, one line each).
    std::vector<std::string> warnings;
};

// Why nothing can be sent: the exit code and a one-line reason in UTF-8.
struct Failure {
    int exitCode = 0;
    std::string reason;
};

// Reads the settings, the roster and the own-duty text of the data directory and chooses what the
// WYŚLIJ button would send on the day of --dzien, or else on the day whose duty is in force at `now` by
// the change hour of the settings (before it, the previous day's). Writes nothing.
std::variant<SendPlan, Failure> makeSendPlan(const Options& options, const sys::LocalTime& now);

// The path of a data file known by its fixed name, found whatever its letter case: the bare name in the
// current directory, or inside the -C directory.
std::string dataFile(const Options& options, std::string_view name);

// "COM1 (/dev/ttyUSB0)".
std::string portName(const SendPlan& plan);

}  // namespace sender
