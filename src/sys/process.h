#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace sys {

// How a program run by runProcess ended.
struct ProcessOutcome {
    bool started = false;   // false: no such program, or it could not be started
    bool timedOut = false;  // it was still running at the time limit and was killed
    int exitCode = -1;      // its exit status when it ended by itself; -1 when killed by a signal
    std::string output;     // what it wrote to standard output and standard error, together
    int startErrno = 0;     // why it did not start
};

// Runs a program with exactly these arguments (no shell: nothing in them is interpreted), standard input
// from /dev/null, in the C locale so its messages can be read, and waits at most limit for it to end;
// a program still running then is killed with its whole process group.
ProcessOutcome runProcess(const std::vector<std::string>& argv, std::chrono::milliseconds limit);

}  // namespace sys
