/*
 * Appends each piece of output to a string, turning std::bad_alloc into false and a flag the
 * caller can read afterwards.
 */
#include "formats/string_sink.h"

#include <new>

namespace formats {

bool StringSink::append(void* context, const char* data, std::size_t length) {
    auto* sink = static_cast<StringSink*>(context);
    try {
        sink->bytes.append(data, length);
        return true;
    } catch (const std::bad_alloc&) {
        sink->outOfMemory = true;
        return false;
    }
}

}  // namespace formats
