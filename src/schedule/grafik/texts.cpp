/*
 * Small text helpers for the command line tool's messages, in UTF-8 rather than code page 852.
 */
#include "schedule/grafik/texts.h"

#include <cstdio>

namespace grafik {

std::string shown(std::string_view argument) {
    std::string out;
    for (char ch : argument) {
        // Without the cast, bytes of Polish letters could be negative and be escaped as control
        // characters.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", byte);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

std::string dutiesText(std::size_t count) {
    const std::size_t lastTwo = count % 100;
    const std::size_t last = count % 10;
    // Only exactly 1 is singular: 21 gives "dyżurów", 22 "dyżury" and 112 "dyżurów", because its
    // last two digits are 12.
    const char* word = count == 1                                                   ? "dyżur"
                       : (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) ? "dyżury"
                                                                                    : "dyżurów";
    return std::to_string(count) + " " + word;
}

}  // namespace grafik
