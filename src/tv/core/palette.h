#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tv {

// A palette maps a view's colour numbers (1-based) to entries of its owner's palette; the application's
// palette holds attribute bytes (background high nibble, foreground low nibble).
class Palette {
  public:
    Palette() = default;
    Palette(std::initializer_list<std::uint8_t> entries) : data_(entries.begin(), entries.end()) {}
    explicit Palette(std::string bytes) : data_(std::move(bytes)) {}

    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }
    // Entry n (1-based), or 0 when n is outside the palette.
    std::uint8_t operator[](std::size_t n) const {
        return n >= 1 && n <= data_.size() ? static_cast<std::uint8_t>(data_[n - 1]) : 0;
    }

  private:
    std::string data_;
};

// Two palette entries as one pair for View::getColor: the text's entry in the low byte, its hot letter's
// (or icon's) in the high byte.
constexpr std::uint16_t colorPair(std::uint8_t text, std::uint8_t hotLetter) {
    return static_cast<std::uint16_t>(hotLetter << 8 | text);
}

// The colour of an index that no palette maps: blinking white on red, so a wrong index shows at once.
inline constexpr std::uint8_t kErrorAttr = 0xCF;

}  // namespace tv
