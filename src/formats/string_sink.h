#pragma once

#include <cstddef>
#include <string>

namespace formats {

// Collects the bytes a call of the format module hands out. A lack of memory stops the call (the sink
// answers false) instead of being thrown back through the module, which has a C++ runtime of its own.
struct StringSink {
    std::string bytes;
    bool outOfMemory = false;

    // A ByteSink over a StringSink given as the context.
    static bool append(void* context, const char* data, std::size_t length);
};

}  // namespace formats
