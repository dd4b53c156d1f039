#pragma once

#include <string>

namespace sender {

// A number with its noun in the right Polish form: 1 ramka, 2-4 ramki (but 12-14 ramek), 5 ramek.
inline std::string countText(long long count, const char* one, const char* few, const char* many) {
    const long long lastTwo = count % 100;
    const long long last = count % 10;
    const char* word = count == 1                                                   ? one
                       : (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) ? few
                                                                                    : many;
    return std::to_string(count) + " " + word;
}

}  // namespace sender
