#pragma once

#include <string>
#include <vector>

#include "tv/views/view.h"

namespace tv {

// A leading byte that centres a line of a static text.
inline constexpr char kCentreLine = '\x03';

// Text in a dialog. '\r' or '\n' break lines, lines wrap at word boundaries at the view's width, and a
// line starting with kCentreLine is centred.
class StaticText : public View {
  public:
    StaticText(const Rect& bounds, std::string_view cp852Text);

    void draw() override;
    const Palette& getPalette() const override;
    virtual std::string getText() const { return text; }

    std::string text;
};

// One laid-out line of a wrapped text.
struct TextLine {
    std::string text;
    int indent = 0;
};

// Lays text out as StaticText shows it in the given width.
std::vector<TextLine> wrapText(std::string_view cp852Text, int width);

}  // namespace tv
