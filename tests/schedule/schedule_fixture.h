#pragma once

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "grafik/run_grafik.h"
#include "roster/duty_record.h"

namespace schedule_test {

// A roster file record built byte by byte, so fixtures do not depend on the code under test: the date
// little-endian, then four lines, each a length byte, its text and zeros.
inline std::string record(std::int32_t day, std::int32_t month, std::int32_t year,
                          std::initializer_list<std::string_view> lines) {
    std::string b;
    for (std::int32_t v : {day, month, year})
        for (int i = 0; i < 4; ++i) b += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    std::size_t n = 0;
    for (std::string_view line : lines) {
        std::string field(1, static_cast<char>(line.size()));
        field += line;
        field.resize(roster::kLineFieldSize, '\0');
        b += field;
        ++n;
    }
    for (; n < roster::kLineCount; ++n) b += std::string(roster::kLineFieldSize, '\0');
    return b;
}

struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
};

// dyzury-grafik run in this process, in the current directory.
inline ToolRun runTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    ToolRun r;
    r.code = grafik::runGrafik(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

}  // namespace schedule_test
