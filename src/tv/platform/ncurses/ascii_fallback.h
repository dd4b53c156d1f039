#pragma once

namespace tv {

// The ASCII stand-in for a cell's character on a terminal without UTF-8: line glyphs become + - = |,
// shades and blocks # : . and the like, accented letters their base letter, anything else '?'.
char asciiFallback(char32_t ch);

}  // namespace tv
