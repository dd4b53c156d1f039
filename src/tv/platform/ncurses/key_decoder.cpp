#include "tv/platform/ncurses/key_decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include "text/cp852.h"
#include "tv/core/keys.h"

namespace tv {

namespace {

constexpr char32_t kEscChar = 0x1B;

struct FunctionKey {
    int code;
    std::uint16_t word;
};

// Fixed key codes of the terminal library and their BIOS words.
constexpr FunctionKey kFunctionKeys[] = {
    {KEY_UP, kbUp},       {KEY_DOWN, kbDown},  {KEY_LEFT, kbLeft},     {KEY_RIGHT, kbRight},
    {KEY_HOME, kbHome},   {KEY_END, kbEnd},    {KEY_PPAGE, kbPgUp},    {KEY_NPAGE, kbPgDn},
    {KEY_IC, kbIns},      {KEY_DC, kbDel},     {KEY_BTAB, kbShiftTab}, {KEY_BACKSPACE, kbBack},
    {KEY_ENTER, kbEnter}, {KEY_F(11), 0x8500}, {KEY_F(12), 0x8600},
};

// F1-F10 alone and with Shift, Ctrl and Alt: the library numbers them F1-F10, F13-F22, F25-F34 and
// F49-F58 on xterm-like terminals; the BIOS words run on from these first codes.
struct FunctionRow {
    int firstKey;
    std::uint8_t firstScan;
};
constexpr FunctionRow kFunctionRows[] = {{1, 0x3B}, {13, 0x54}, {25, 0x5E}, {49, 0x68}};

std::uint16_t functionWord(int code) {
    for (const auto& k : kFunctionKeys)
        if (k.code == code) return k.word;
    for (const auto& row : kFunctionRows) {
        int n = code - KEY_F(row.firstKey);
        if (n >= 0 && n < 10) return static_cast<std::uint16_t>((row.firstScan + n) << 8);
    }
    return kbNoKey;
}

std::uint16_t characterWord(char32_t ch) {
    switch (ch) {
        case '\n':
        case '\r':
            return kbEnter;
        case '\t':
            return kbTab;
        case 0x08:
        case 0x7F:
            return kbBack;
        case kEscChar:
            return kbEsc;
        default:
            break;
    }
    if (ch >= 1 && ch <= 26) {
        // Ctrl+letter: the control character with the letter's scan code.
        auto scan = scanCodeOf(static_cast<char>('a' + ch - 1));
        return static_cast<std::uint16_t>((scan << 8) | ch);
    }
    if (ch >= 0x20 && ch < 0x7F) {
        auto c = static_cast<char>(ch);
        return static_cast<std::uint16_t>((scanCodeOf(c) << 8) | static_cast<unsigned char>(c));
    }
    // U+FFFD stands for bytes that failed to decode, not for anything typed.
    if (ch >= 0xA0 && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF) && ch != 0xFFFD) {
        int byte = text::unicodeToCp852(ch);
        if (byte >= 0x80) return static_cast<std::uint16_t>(byte);
        // "20:00–8:00" typed with an en dash keeps its dash as '-' instead of losing it.
        if (const char standIn = text::asciiStandIn(ch); standIn != 0)
            return static_cast<std::uint16_t>((scanCodeOf(standIn) << 8) |
                                              static_cast<unsigned char>(standIn));
        return kbUnknownChar;
    }
    return kbNoKey;
}

// Alt with a digit: the BIOS words 0x7800 (Alt-1) to 0x8100 (Alt-0).
std::uint16_t altDigitWord(char32_t ch) {
    if (ch >= '1' && ch <= '9') return static_cast<std::uint16_t>((0x78 + (ch - '1')) << 8);
    if (ch == '0') return 0x8100;
    return kbNoKey;
}

bool isLetter(char32_t ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

void push(std::vector<std::uint16_t>& out, std::uint16_t word) {
    if (word != kbNoKey) out.push_back(word);
}

}  // namespace

std::uint16_t keyWordFor(TermInput in) {
    return in.functionKey ? functionWord(static_cast<int>(in.code)) : characterWord(in.code);
}

std::uint16_t KeyDecoder::wordOf(TermInput in) const {
    if (in.functionKey) {
        if (auto it = extra_.find(static_cast<int>(in.code)); it != extra_.end()) return it->second;
    }
    return keyWordFor(in);
}

void KeyDecoder::idle(TermInput in, std::vector<std::uint16_t>& out) {
    if (!in.functionKey && in.code == kEscChar) {
        state_ = State::Escape;
        return;
    }
    state_ = State::Idle;
    push(out, wordOf(in));
}

std::vector<std::uint16_t> KeyDecoder::feed(TermInput in) {
    std::vector<std::uint16_t> out;
    const char32_t ch = in.functionKey ? 0 : in.code;
    switch (state_) {
        case State::Idle:
            idle(in, out);
            break;
        case State::Escape:
            state_ = State::Idle;
            if (in.functionKey) {
                // Esc right before a key the library decoded: no Alt word for it, the key itself counts.
                push(out, wordOf(in));
            } else if (ch == kEscChar) {
                out.push_back(kbEsc);
                state_ = State::Escape;
            } else if (ch == '[') {
                state_ = State::Csi;
            } else if (ch == 'O') {
                state_ = State::Ss3;
            } else if (isLetter(ch)) {
                push(out, altKeyFor(static_cast<char>(ch)));
            } else {
                push(out, altDigitWord(ch));
            }
            break;
        case State::Csi:
            if (!in.functionKey && ch >= 0x40 && ch <= 0x7E) {
                state_ = State::Idle;  // final byte: the whole unknown sequence is dropped
            } else if (!in.functionKey && ch >= 0x20 && ch <= 0x3F) {
                // parameter and intermediate bytes; a pause in the middle ends the sequence (timedOut)
            } else {
                // Not part of a sequence after all: drop what was read, take this input as it is.
                idle(in, out);
            }
            break;
        case State::Ss3:
            if (!in.functionKey && ch >= 0x20 && ch <= 0x7E) {
                state_ = State::Idle;  // Esc O with its final byte: an unknown key
            } else {
                // Nothing followed at once, so it was Alt-O typed by the user.
                out.push_back(kbAltO);
                idle(in, out);
            }
            break;
    }
    return out;
}

std::vector<std::uint16_t> KeyDecoder::timedOut() {
    std::vector<std::uint16_t> out;
    if (state_ == State::Escape) out.push_back(kbEsc);
    if (state_ == State::Ss3) out.push_back(kbAltO);
    state_ = State::Idle;
    return out;
}

}  // namespace tv
