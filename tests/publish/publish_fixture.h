/*
 * Helpers shared by the publishing tests: they build a roster from UTF-8 text, make days from
 * plain numbers, and run outside programs to read the results. Text is converted to CP852 on its
 * way into the records. Programs run through the shell, with each argument quoted and the output
 * collected together with the exit status.
 */
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "publish/published_duty.h"
#include "roster/duty_collection.h"
#include "text/cp852.h"

namespace publish_test {

// A duty given in UTF-8: its start and up to four lines.
struct PlannedDuty {
    // Not checked here, so a test can plan a day that does not exist, such as 31 April.
    int day, month, year;
    std::vector<std::string> lines;
};

inline std::unique_ptr<roster::DutyCollection> makeRoster(const std::vector<PlannedDuty>& planned) {
    auto duties = std::make_unique<roster::DutyCollection>();
    for (const PlannedDuty& duty : planned) {
        auto record = std::make_unique<roster::DutyRecord>();
        record->setDate({duty.day, duty.month, duty.year});
        for (std::size_t i = 0; i < duty.lines.size(); ++i)
            record->line(i).setText(text::utf8ToCp852(duty.lines[i]));
        duties->insert(std::move(record));
    }
    return duties;
}

// Takes day, month, year as dates are written in the tests, while sys::Date wants the year first.
inline publish::Day day(int d, int m, int y) {
    return publish::toDay(sys::Date{y, m, d});
}

// Inside single quotes the shell leaves everything alone but the quote itself, which is closed,
// escaped and reopened: it's becomes 'it'\''s'.
inline std::string quoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What a reader program printed, and how it ended.
struct ToolOutput {
    // Stays -1 if the pipe cannot be opened; the same value marks a program that did not exit
    // normally.
    int status = -1;
    std::string out;
};

inline ToolOutput runTool(const std::vector<std::string>& argv) {
    std::string command;
    for (const std::string& arg : argv) command += quoted(arg) + " ";
    // Sends error output into the same pipe, so a failing check can print the tool's complaint.
    command += "2>&1";
    ToolOutput result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
    int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Where renders are kept for a person to look at after the tests.
inline std::string artifactDir() {
    std::string dir = std::string(DYZURY_BINARY_DIR) + "/test_artifacts/publish";
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace publish_test
