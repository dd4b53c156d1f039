#include "grafik/texts.h"

#include "pharmacies/upper_case_name.h"
#include "schedule/change_text.h"
#include "text/cp852.h"

namespace grafik {

std::string dutiesText(std::size_t count) {
    return text::cp852ToUtf8(schedule::dutiesText(count));
}

std::optional<std::string> typedName(std::string_view utf8) {
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // decodeUtf8 advances pos, which moves the loop on. One character without a code page 852
        // byte refuses the whole name.
        const int byte = text::unicodeToCp852(text::decodeUtf8(utf8, pos));
        if (byte < 0) return std::nullopt;
        out += static_cast<char>(byte);
    }
    pharmacies::UpperCaseName(out);
    return out;
}

}  // namespace grafik
