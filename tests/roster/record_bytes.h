#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "roster/duty_record.h"

namespace roster_bytes {

// A roster file record built byte by byte, so the fixtures do not depend on the code under test: the
// date little-endian, then Line1 with its length byte (the text's length unless given) and the bytes
// after it, the other three lines empty.
inline std::string recordBytes(roster::DutyDate d, std::string_view line1 = {}, int lengthByte = -1,
                               char fill = '\0') {
    std::string b;
    for (std::int32_t v : {d.Day, d.Month, d.Year})
        for (int i = 0; i < 4; ++i) b += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    b += static_cast<char>(lengthByte < 0 ? static_cast<int>(line1.size()) : lengthByte);
    b += line1;
    b.resize(roster::kDateSize + roster::kLineFieldSize, fill);
    b.resize(roster::kRecordSize, '\0');
    return b;
}

}  // namespace roster_bytes
