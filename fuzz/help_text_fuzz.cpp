// The text reader that help pages (and every other text file) go through.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "sys/text_file.h"

namespace {

// The bytes before the end-of-file mark with the line ends taken out: what the lines must add up to
// when none of them was cut.
std::string withoutLineEnds(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1A'; ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            continue;
        }
        out += bytes[i];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::bytesOf(data, size);
    const auto lines = sys::splitTextLines(bytes);

    const std::string_view text = bytes.substr(0, bytes.find('\x1A'));
    std::size_t crs = 0;
    for (char c : text) crs += c == '\r';
    // One line per CR, plus the last one when it has no line end.
    const bool openLast = !text.empty() && text.back() != '\r' && !text.ends_with("\r\n");
    FUZZ_CHECK(lines.size() == crs + (openLast ? 1 : 0));

    bool cut = false;
    std::string joined, rewritten;
    for (const auto& line : lines) {
        FUZZ_CHECK(fuzz::isCleanLine(line));
        cut = cut || line.size() == sys::kMaxTextLine;
        joined += line;
        rewritten += line;
        rewritten += "\r\n";
    }
    if (!cut) FUZZ_CHECK(joined == withoutLineEnds(bytes));

    // What the writer makes of the lines reads back as the same lines.
    FUZZ_CHECK(sys::splitTextLines(rewritten) == lines);
    return 0;
}
