/*
 * Runs a reader script from the source tree on one file with the configured Python, and turns the
 * lines it printed into rows of fields that a test can compare.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "publish_fixture.h"

namespace publish_test {

inline std::string scriptPath(const std::string& name) {
    return std::string(DYZURY_SOURCE_DIR) + "/tests/publish/" + name;
}

// The lines a reader script printed, each split at US (0x1f).
inline std::vector<std::vector<std::string>> records(const std::string& out) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0, at;
        while ((at = line.find('\x1f', start)) != std::string::npos) {
            fields.push_back(line.substr(start, at - start));
            start = at + 1;
        }
        // What follows the last separator is a field too, so even an empty line gives a row with
        // one empty field, and the first field of a row can be read without a check.
        fields.push_back(line.substr(start));
        rows.push_back(std::move(fields));
    }
    return rows;
}

inline ToolOutput readWithPython(const std::string& script, const std::string& file) {
    return runTool({DYZURY_DEBIAN_PYTHON, scriptPath(script), file});
}

}  // namespace publish_test
