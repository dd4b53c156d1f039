#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tv/core/geometry.h"

namespace tv {

// One character cell of the screen: a Unicode character and a PC attribute byte.
struct Cell {
    char32_t ch = U' ';
    std::uint8_t attr = 0x07;

    friend bool operator==(const Cell&, const Cell&) = default;
};

// The whole screen as the application composes it and hands it to the backend.
class ScreenBuffer {
  public:
    ScreenBuffer() = default;
    ScreenBuffer(int width, int height) { resize(width, height); }

    void resize(int width, int height) {
        width_ = width;
        height_ = height;
        cells_.assign(static_cast<std::size_t>(width * height), Cell{});
    }
    int width() const { return width_; }
    int height() const { return height_; }
    Point size() const { return {width_, height_}; }

    Cell& at(int x, int y) { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
    const Cell& at(int x, int y) const { return cells_[static_cast<std::size_t>(y * width_ + x)]; }

    friend bool operator==(const ScreenBuffer&, const ScreenBuffer&) = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;
};

// One row (or a few rows) of cells that a view fills before writing it to its owner.
// Text from the program's data is code page 852 bytes and goes through the code page table;
// the framework's own glyphs are written as Unicode.
class DrawBuffer {
  public:
    explicit DrawBuffer(int width = 256) : cells_(static_cast<std::size_t>(width)) {}

    int width() const { return static_cast<int>(cells_.size()); }
    Cell* data() { return cells_.data(); }
    const Cell* data() const { return cells_.data(); }
    Cell& operator[](int x) { return cells_[static_cast<std::size_t>(x)]; }
    const Cell& operator[](int x) const { return cells_[static_cast<std::size_t>(x)]; }

    // count cells of ch from indent; attr 0 keeps each cell's attribute.
    void moveChar(int indent, char32_t ch, std::uint8_t attr, int count);
    // Code page 852 bytes; returns the number of cells written. attr 0 keeps the attributes.
    int moveStr(int indent, std::string_view cp852, std::uint8_t attr, int maxWidth = -1);
    // Code page 852 bytes with ~ marking the hot letter: normal text in lo, text between tildes in hi.
    int moveCStr(int indent, std::string_view cp852, std::uint8_t lo, std::uint8_t hi);
    // Unicode glyphs written as they are (frames, shadows, scroll bars, marks).
    int moveGlyphs(int indent, std::u32string_view glyphs, std::uint8_t attr);
    void putAttribute(int indent, std::uint8_t attr);
    void putChar(int indent, char32_t ch);

  private:
    bool inside(int x) const { return x >= 0 && x < width(); }
    std::vector<Cell> cells_;
};

// Width in cells of a code page 852 string with ~ hot-letter marks.
int cstrLen(std::string_view cp852);

}  // namespace tv
