#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/format_library.h"
#include "formats/string_sink.h"
#include "sys/result.h"

namespace publish {

// A4 in millimetres; every length of the printed pages is in millimetres.
inline constexpr double kA4Width = 210.0;
inline constexpr double kA4Height = 297.0;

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

    double widthMm() const { return extent_.widthMm; }
    double heightMm() const { return extent_.heightMm; }
    // True when some line was wider than the width and had to wrap.
    bool wrapped() const { return extent_.lines > paragraphs_; }
    // The lines it takes, wrapped ones included.
    int lines() const { return extent_.lines; }
    void draw(double xMm, double yMm) const;

  private:
    PdfDocument& document_;
    formats::TextHandle* text_ = nullptr;
    formats::TextExtent extent_{};
    int paragraphs_ = 1;
};

// A PDF of A4 portrait pages drawn in millimetres, kept in memory until it is complete. It is drawn by
// the format module; when that cannot be opened, nothing is drawn and failure() says why.
class PdfDocument {
  public:
    explicit PdfDocument(std::string_view title);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Why no PDF can be made, known from the start: the module is missing or the document could not be
    // begun. A page is drawn only when there is none.
    const std::optional<sys::Error>& failure() const { return failure_; }

    void fillRect(double x, double y, double w, double h, double grey);
    void strokeRect(double x, double y, double w, double h, double lineMm);
    void line(double x1, double y1, double x2, double y2, double lineMm);
    // Ends the page being drawn and starts the next one.
    void nextPage();

    // Ends the last page and gives the file's bytes, or why they could not be made.
    sys::Result<std::string> finish();

  private:
    friend class TextBlock;

    const formats::FormatLibrary* library_ = nullptr;
    formats::PdfHandle* pdf_ = nullptr;
    formats::StringSink bytes_;
    std::optional<sys::Error> failure_;
};

}  // namespace publish
