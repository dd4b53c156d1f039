#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <string_view>

#include "sys/result.h"

namespace publish {

// A4 in millimetres; every length of the printed pages is in millimetres.
inline constexpr double kA4Width = 210.0;
inline constexpr double kA4Height = 297.0;
inline constexpr double kPointsPerMm = 72.0 / 25.4;

// The one face of every printed page: DejaVu has every Polish letter and is embedded in the file, so any
// printer shows them right.
inline constexpr const char* kFontFamily = "DejaVu Sans";

enum class Align { Left, Centre, Right };

// One block of text laid out for drawing: the font size in points, bold or not, the width it may take in
// millimetres (it wraps at word ends beyond it; 0 for no limit).
struct TextStyle {
    double sizePt = 11;
    bool bold = false;
    double widthMm = 0;
    Align align = Align::Left;
};

class PdfDocument;

// A laid out text; its size is known before it is drawn, so pages can be planned first.
class TextBlock {
  public:
    TextBlock(PdfDocument& document, std::string_view utf8, const TextStyle& style);
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    double widthMm() const;
    double heightMm() const;
    // True when some line was wider than the width and had to wrap.
    bool wrapped() const;
    void draw(double xMm, double yMm) const;

  private:
    PdfDocument& document_;
    PangoLayout* layout_;
    int lines_ = 0;
    int paragraphs_ = 0;
};

// A PDF of A4 portrait pages drawn in millimetres, kept in memory until it is complete.
class PdfDocument {
  public:
    explicit PdfDocument(std::string_view title);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    cairo_t* context() const { return cr_; }
    PangoContext* pangoContext() const { return pango_; }

    void fillRect(double x, double y, double w, double h, double grey);
    void strokeRect(double x, double y, double w, double h, double lineMm);
    void line(double x1, double y1, double x2, double y2, double lineMm);
    // Ends the page being drawn and starts the next one.
    void nextPage();

    // Ends the last page and gives the file's bytes, or why cairo could not make them.
    sys::Result<std::string> finish();

  private:
    static cairo_status_t append(void* closure, const unsigned char* data, unsigned int length);

    std::string bytes_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    PangoContext* pango_ = nullptr;
};

}  // namespace publish
