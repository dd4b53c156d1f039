#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sender/options.h"
#include "sender/send_plan.h"

namespace sender {

// dyzury-wyslij: parses the options, chooses what to send and sends it (or, with --proba, prints it).
// Results go to out, the one-line reason of a failure to err, both UTF-8; returns the exit code. Reads the
// clock through sys::clock() and makes its port through sys::portMaker().
// beforeFiles runs once the options are known and before any data file is opened (the binary changes its
// user there); a failure it returns ends the run with its code and reason.
using BeforeFiles = std::function<std::optional<Failure>(const Options&)>;
int runSender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const BeforeFiles& beforeFiles = {});

}  // namespace sender
