#include "publish/pdf_document.h"

#include <cairo-pdf.h>

#include <cstring>

#include "text/cp852.h"

namespace publish {

TextBlock::TextBlock(PdfDocument& document, std::string_view utf8, const TextStyle& style)
    : document_(document), layout_(pango_layout_new(document.pangoContext())) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kFontFamily);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // The context draws in millimetres, so the size goes in as millimetres too.
    pango_font_description_set_absolute_size(font, style.sizePt / kPointsPerMm * PANGO_SCALE);
    pango_layout_set_font_description(layout_, font);
    pango_font_description_free(font);
    if (style.widthMm > 0) {
        pango_layout_set_width(layout_, static_cast<int>(style.widthMm * PANGO_SCALE));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout_, style.align == Align::Centre  ? PANGO_ALIGN_CENTER
                                        : style.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                      : PANGO_ALIGN_LEFT);
    // Plain text, never markup: what the pharmacy typed is drawn as it is.
    pango_layout_set_text(layout_, utf8.data(), static_cast<int>(utf8.size()));
    lines_ = pango_layout_get_line_count(layout_);
    paragraphs_ = 1;
    for (char c : utf8)
        if (c == '\n') ++paragraphs_;
}

TextBlock::~TextBlock() {
    g_object_unref(layout_);
}

double TextBlock::widthMm() const {
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

double TextBlock::heightMm() const {
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    return static_cast<double>(logical.height) / PANGO_SCALE;
}

bool TextBlock::wrapped() const {
    return lines_ > paragraphs_;
}

void TextBlock::draw(double xMm, double yMm) const {
    cairo_t* cr = document_.context();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, xMm, yMm);
    pango_cairo_show_layout(cr, layout_);
}

PdfDocument::PdfDocument(std::string_view title) {
    surface_ = cairo_pdf_surface_create_for_stream(&PdfDocument::append, this, kA4Width * kPointsPerMm,
                                                   kA4Height * kPointsPerMm);
    std::string titleText(title);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, titleText.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "dyzury");
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, kPointsPerMm, kPointsPerMm);
    pango_ = pango_cairo_create_context(cr_);
    // Layouts measured for paper, not for a screen's pixel grid.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_, options);
    cairo_font_options_destroy(options);
    // A unit is a millimetre here: glyphs rounded to whole units would stand apart.
    pango_context_set_round_glyph_positions(pango_, FALSE);
}

PdfDocument::~PdfDocument() {
    if (pango_) g_object_unref(pango_);
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

cairo_status_t PdfDocument::append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<PdfDocument*>(closure)->bytes_.append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void PdfDocument::fillRect(double x, double y, double w, double h, double grey) {
    cairo_set_source_rgb(cr_, grey, grey, grey);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
}

void PdfDocument::strokeRect(double x, double y, double w, double h, double lineMm) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, lineMm);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_stroke(cr_);
}

void PdfDocument::line(double x1, double y1, double x2, double y2, double lineMm) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, lineMm);
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    cairo_stroke(cr_);
}

void PdfDocument::nextPage() {
    cairo_show_page(cr_);
}

sys::Result<std::string> PdfDocument::finish() {
    // Finishing emits the page being drawn; nextPage runs only between pages.
    cairo_surface_finish(surface_);
    cairo_status_t status = cairo_surface_status(surface_);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_status(cr_);
    if (status != CAIRO_STATUS_SUCCESS)
        return sys::Error{0, text::utf8ToCp852(std::string("nie udało się utworzyć PDF: ") +
                                               cairo_status_to_string(status))};
    return std::move(bytes_);
}

}  // namespace publish
