#include "text/quoted.h"

#include "text/cp852.h"

namespace text {

namespace {

void escape(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
}

// The bytes of the character at pos, and whether it is shown as it is (false: escaped). A byte of no
// character is one byte escaped; in code page 852 every byte is a character.
struct Character {
    std::size_t length;
    bool shownAsIs;
};

Character characterAt(std::string_view text, std::size_t pos, Encoding encoding) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x20 || byte == 0x7F) return {1, false};
    if (encoding == Encoding::Cp852) return {1, true};
    const std::size_t length = utf8SequenceLength(text, pos);
    if (length == 0) return {1, false};
    const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[pos + 1]) < 0xA0;
    return {length, !c1};
}

}  // namespace

std::string quoted(std::string_view text, Encoding encoding) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < text.size(); ++characters) {
        if (characters == kQuotedCharacters) {
            out += encoding == Encoding::Utf8 ? "…" : "...";
            break;
        }
        const Character ch = characterAt(text, pos, encoding);
        if (ch.shownAsIs)
            out += text.substr(pos, ch.length);
        else
            escape(out, text.substr(pos, ch.length));
        pos += ch.length;
    }
    return out;
}

}  // namespace text
