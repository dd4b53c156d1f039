#pragma once

#include <string>

namespace text {

// The parts one after another in one string, allocated once per growth rather than once per "+".
template <class... Parts>
std::string concat(const Parts&... parts) {
    std::string out;
    (out.append(parts), ...);
    return out;
}

}  // namespace text
