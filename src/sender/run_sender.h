#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sender {

// dyzury-wyslij: parses the options, chooses what to send and sends it (or, with --proba, prints it).
// Results go to out, the one-line reason of a failure to err, both UTF-8; returns the exit code. Reads the
// clock through sys::clock() and makes its port through sys::portMaker().
int runSender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sender
