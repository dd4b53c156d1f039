#pragma once

#include <string>

#include "sender/send_plan.h"

namespace sender {

// What a sending of the plan would put on the line, in UTF-8: the day and the duty chosen, the port, and
// for each of the four lines its text, what the board shows of it and its frame in hex (empty lines send
// no frame and use up no number).
std::string dryRunReport(const SendPlan& plan);

// "FA FB FC ..." for a frame.
std::string hexBytes(const std::vector<std::uint8_t>& bytes);

// "1 ramka", "2 ramki", "5 ramek".
std::string framesText(int count);

}  // namespace sender
