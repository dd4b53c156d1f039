#include "tv/platform/ncurses/char_decoder.h"

namespace tv {

std::u32string CharDecoder::feed(unsigned char byte) {
    bytes_.push_back(static_cast<char>(byte));
    return decode(false);
}

std::u32string CharDecoder::flush() {
    return decode(true);
}

std::u32string CharDecoder::decode(bool atEnd) {
    std::u32string out;
    while (!bytes_.empty()) {
        std::mbstate_t state{};
        wchar_t wc = 0;
        const std::size_t n = std::mbrtowc(&wc, bytes_.data(), bytes_.size(), &state);
        if (n == static_cast<std::size_t>(-2)) {
            if (!atEnd) break;
            // Incomplete for good: only its first byte is wrong, the rest may be characters.
            bytes_.erase(0, 1);
        } else if (n == static_cast<std::size_t>(-1)) {
            bytes_.erase(0, 1);
        } else {
            // A NUL byte is a character too (Ctrl-Space), counted as one byte.
            const std::size_t used = n == 0 ? 1 : n;
            out.push_back(static_cast<char32_t>(wc));
            bytes_.erase(0, used);
        }
    }
    return out;
}

}  // namespace tv
