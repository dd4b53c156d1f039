#include "tv/views/static_text.h"

namespace tv {

std::vector<TextLine> wrapText(std::string_view text, int width) {
    std::vector<TextLine> lines;
    if (width <= 0) return lines;
    const auto w = static_cast<std::size_t>(width);
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        std::string_view para =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        bool centred = !para.empty() && para.front() == kCentreLine;
        if (centred) para.remove_prefix(1);
        auto emit = [&](std::string_view line) {
            TextLine out{std::string(line), 0};
            if (centred) out.indent = (width - static_cast<int>(line.size())) / 2;
            lines.push_back(std::move(out));
        };
        if (para.empty()) emit({});
        while (!para.empty()) {
            if (para.size() <= w) {
                emit(para);
                break;
            }
            // Break at the last blank that keeps the line within the width; a word longer than the
            // width is cut.
            std::size_t cut = para.rfind(' ', w);
            std::size_t next = cut;
            if (cut == std::string_view::npos || cut == 0) {
                cut = w;
                next = w;
            } else {
                while (cut > 0 && para[cut - 1] == ' ') --cut;
            }
            emit(para.substr(0, cut));
            para.remove_prefix(next);
            while (!para.empty() && para.front() == ' ') para.remove_prefix(1);
        }
        if (end == std::string_view::npos) break;
        pos = end + 1;
        // CR LF is one line break.
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

// Keeps its size when its owner grows: a label widened with a window would paint blanks over the
// controls to its right.
StaticText::StaticText(const Rect& bounds, std::string_view cp852Text) : View(bounds), text(cp852Text) {}

const Palette& StaticText::getPalette() const {
    static const Palette p{6};
    return p;
}

void StaticText::draw() {
    const auto color = static_cast<std::uint8_t>(getColor(1));
    const auto lines = wrapText(getText(), size.x);
    DrawBuffer b(size.x);
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, U' ', color, size.x);
        if (y < static_cast<int>(lines.size())) {
            const TextLine& line = lines[static_cast<std::size_t>(y)];
            b.moveStr(line.indent, line.text, color, size.x - line.indent);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

}  // namespace tv
