#include "grafik/texts.h"

#include <cstdio>

#include "text/cp852.h"

namespace grafik {

std::string shown(std::string_view argument) {
    std::string out;
    auto escape = [&](std::string_view bytes) {
        for (char ch : bytes) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(ch));
            out += buf;
        }
    };
    std::size_t characters = 0;
    for (std::size_t i = 0; i < argument.size(); ++characters) {
        if (characters == kShownCharacters) {
            out += "…";
            break;
        }
        const auto byte = static_cast<unsigned char>(argument[i]);
        const std::size_t length = text::utf8SequenceLength(argument, i);
        // C0 and C1 control characters, DEL, and bytes of no character.
        const bool control =
            byte < 0x20 || byte == 0x7F ||
            (length == 2 && byte == 0xC2 && static_cast<unsigned char>(argument[i + 1]) < 0xA0);
        if (length == 0) {
            escape(argument.substr(i, 1));
            ++i;
        } else if (control) {
            escape(argument.substr(i, length));
            i += length;
        } else {
            out += argument.substr(i, length);
            i += length;
        }
    }
    return out;
}

}  // namespace grafik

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
        const int byte = text::unicodeToCp852(text::decodeUtf8(utf8, pos));
        if (byte < 0) return std::nullopt;
        out += static_cast<char>(byte);
    }
    pharmacies::UpperCaseName(out);
    return out;
}

}  // namespace grafik
