#include "formats/module/charset_detection.h"

#include <uchardet/uchardet.h>

#include <cstring>

namespace formats::module {

bool detectCharset(const char* bytes, std::size_t length, ByteSink sink, void* context) {
    // uchardet is C++ inside and may throw (std::bad_alloc); no exception may cross the C table.
    try {
        uchardet_t detector = uchardet_new();
        if (!detector) return false;
        bool ok = uchardet_handle_data(detector, bytes, length) == 0;
        if (ok) {
            uchardet_data_end(detector);
            const char* charset = uchardet_get_charset(detector);
            if (!charset) charset = "";
            ok = sink(context, charset, std::strlen(charset));
        }
        uchardet_delete(detector);
        return ok;
    } catch (...) {
        return false;
    }
}

}  // namespace formats::module
