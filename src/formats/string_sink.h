#pragma once

#include <cstddef>
#include <string>

namespace formats {

// Collects the bytes a call of the format module hands out. std::bad_alloc is caught here and turned into
// a false answer, which stops the call: an exception must not unwind through the module, which has a C++
// runtime of its own.
struct StringSink {
    std::string bytes;
    bool outOfMemory = false;

    // A ByteSink over a StringSink given as the context.
    static bool append(void* context, const char* data, std::size_t length);
};

}  // namespace formats
