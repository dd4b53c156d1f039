/*
 * Writes text and attributes into a row of cells, turning code page 852 bytes into Unicode on the
 * way. Each write is checked with inside(), so text may start before the row or run past it and
 * only the part that fits is stored. The functions that return a count give the columns the text
 * takes up, clipped ones included, so a caller can place what follows.
 */
#include "tv/core/screen_buffer.h"

#include "text/cp852.h"

namespace tv {

void DrawBuffer::moveChar(int indent, char32_t ch, std::uint8_t attr, int count) {
    for (int x = indent; x < indent + count; ++x) {
        if (!inside(x)) continue;
        // A zero character or attribute leaves that half of the cell as it was, so either can be
        // changed alone.
        if (ch != 0) cells_[static_cast<std::size_t>(x)].ch = ch;
        if (attr != 0) cells_[static_cast<std::size_t>(x)].attr = attr;
    }
}

int DrawBuffer::moveStr(int indent, std::string_view cp852, std::uint8_t attr, int maxWidth) {
    int n = 0;
    for (char c : cp852) {
        // A negative maxWidth means no limit.
        if (maxWidth >= 0 && n >= maxWidth) break;
        int x = indent + n;
        if (inside(x)) {
            cells_[static_cast<std::size_t>(x)].ch = text::cp852ToUnicode(static_cast<std::uint8_t>(c));
            if (attr != 0) cells_[static_cast<std::size_t>(x)].attr = attr;
        }
        ++n;
    }
    return n;
}

int DrawBuffer::moveCStr(int indent, std::string_view cp852, std::uint8_t lo, std::uint8_t hi) {
    int n = 0;
    bool high = false;
    for (char c : cp852) {
        // A tilde switches between lo and hi and takes no cell: "~F~ile" fills four cells, the F
        // in hi. Unlike in moveStr, an attribute of 0 is written too.
        if (c == '~') {
            high = !high;
            continue;
        }
        int x = indent + n;
        if (inside(x)) {
            cells_[static_cast<std::size_t>(x)].ch = text::cp852ToUnicode(static_cast<std::uint8_t>(c));
            cells_[static_cast<std::size_t>(x)].attr = high ? hi : lo;
        }
        ++n;
    }
    return n;
}

int DrawBuffer::moveGlyphs(int indent, std::u32string_view glyphs, std::uint8_t attr) {
    int n = 0;
    for (char32_t g : glyphs) {
        int x = indent + n;
        if (inside(x)) {
            cells_[static_cast<std::size_t>(x)].ch = g;
            if (attr != 0) cells_[static_cast<std::size_t>(x)].attr = attr;
        }
        ++n;
    }
    return n;
}

void DrawBuffer::putAttribute(int indent, std::uint8_t attr) {
    if (inside(indent)) cells_[static_cast<std::size_t>(indent)].attr = attr;
}

void DrawBuffer::putChar(int indent, char32_t ch) {
    if (inside(indent)) cells_[static_cast<std::size_t>(indent)].ch = ch;
}

// Counts the cells moveCStr would use for the same text, by leaving out the tildes.
int cstrLen(std::string_view cp852) {
    int n = 0;
    for (char c : cp852)
        if (c != '~') ++n;
    return n;
}

}  // namespace tv
