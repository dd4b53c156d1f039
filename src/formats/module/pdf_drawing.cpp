#include "formats/module/pdf_drawing.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <new>

namespace formats {

// A4 in millimetres; the cairo context is scaled so that every length drawn is in millimetres.
constexpr double kA4Width = 210.0;
constexpr double kA4Height = 297.0;
// An inch is 72 points or 25.4 mm, which gives about 2.835 points per millimetre and a page of
// about 595 by 842 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

// The one font of every page: DejaVu has every Polish letter, and cairo embeds it in the PDF, so a printer
// or viewer without it still shows them.
constexpr const char* kFontFamily = "DejaVu Sans";

// Cairo keeps the address of this struct as the closure for append, so it must not move or go away
// before the surface does.
struct PdfHandle {
    ByteSink sink = nullptr;
    void* context = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    PangoContext* pango = nullptr;
};

struct TextHandle {
    PangoLayout* layout = nullptr;
    TextExtent extent{};
};

namespace module {

namespace {

// Called by cairo with each run of finished bytes. A refusal by the sink becomes a cairo error,
// which stays on the surface until pdfFinish reports it.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    auto* pdf = static_cast<PdfHandle*>(closure);
    return pdf->sink(pdf->context, reinterpret_cast<const char*>(data), length) ? CAIRO_STATUS_SUCCESS
                                                                                : CAIRO_STATUS_NO_MEMORY;
}

// Left shares the final return with a value outside the enum, so a number from across the table
// still gives a usable alignment.
PangoAlignment pangoAlignment(TextAlign align) {
    switch (align) {
        case TextAlign::Centre:
            return PANGO_ALIGN_CENTER;
        case TextAlign::Right:
            return PANGO_ALIGN_RIGHT;
        case TextAlign::Left:
            break;
    }
    return PANGO_ALIGN_LEFT;
}

}  // namespace

PdfHandle* pdfOpen(const char* title, ByteSink sink, void* context) {
    auto* pdf = new (std::nothrow) PdfHandle;
    if (!pdf) return nullptr;
    pdf->sink = sink;
    pdf->context = context;
    pdf->surface =
        cairo_pdf_surface_create_for_stream(&append, pdf, kA4Width * kPointsPerMm, kA4Height * kPointsPerMm);
    cairo_pdf_surface_set_metadata(pdf->surface, CAIRO_PDF_METADATA_TITLE, title);
    cairo_pdf_surface_set_metadata(pdf->surface, CAIRO_PDF_METADATA_CREATOR, "dyzury");
    pdf->cr = cairo_create(pdf->surface);
    // The scale comes before the pango context is created, because that context takes over the
    // transformation cr has at that moment.
    cairo_scale(pdf->cr, kPointsPerMm, kPointsPerMm);
    pdf->pango = pango_cairo_create_context(pdf->cr);
    // No hinting: text is measured at its exact size for paper, not fitted to a screen's pixel grid.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pdf->pango, options);
    cairo_font_options_destroy(options);
    // A user unit is a millimetre here: pango's rounding of glyph positions to whole units would move
    // glyphs by up to half a millimetre.
    pango_context_set_round_glyph_positions(pdf->pango, FALSE);
    return pdf;
}

void pdfClose(PdfHandle* pdf) {
    if (!pdf) return;
    // The handle is deleted last: destroying a surface that was not finished still writes its
    // remaining bytes through append, which reads the handle. The sink's context must therefore
    // outlive this call too.
    if (pdf->pango) g_object_unref(pdf->pango);
    if (pdf->cr) cairo_destroy(pdf->cr);
    if (pdf->surface) cairo_surface_destroy(pdf->surface);
    delete pdf;
}

// The size is given as an absolute one, so pango applies no screen resolution to it: 12 pt is
// about 4.23 mm, or about 4335 pango units at 1024 to the millimetre.
TextHandle* textOpen(PdfHandle* pdf, const char* utf8, std::size_t length, const TextStyleData* style) {
    auto* text = new (std::nothrow) TextHandle;
    if (!text) return nullptr;
    text->layout = pango_layout_new(pdf->pango);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kFontFamily);
    pango_font_description_set_weight(font, style->bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // The context is scaled to millimetres, so the point size is converted to millimetres.
    pango_font_description_set_absolute_size(font, style->sizePt / kPointsPerMm * PANGO_SCALE);
    pango_layout_set_font_description(text->layout, font);
    pango_font_description_free(font);
    // Without a width, lines end only where the text itself has a break. With one, a word too long
    // for a line is split between characters instead of running over the edge.
    if (style->widthMm > 0) {
        pango_layout_set_width(text->layout, static_cast<int>(style->widthMm * PANGO_SCALE));
        pango_layout_set_wrap(text->layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(text->layout, pangoAlignment(style->align));
    // pango_layout_set_text, not set_markup: '<' and '&' in a typed name are drawn as they are.
    pango_layout_set_text(text->layout, utf8, static_cast<int>(length));
    // The logical rectangle covers the full line height, not just the ink, so blocks stacked by
    // heightMm keep even spacing. Dividing as double keeps the fractions of a millimetre.
    PangoRectangle logical;
    pango_layout_get_extents(text->layout, nullptr, &logical);
    text->extent.widthMm = static_cast<double>(logical.width) / PANGO_SCALE;
    text->extent.heightMm = static_cast<double>(logical.height) / PANGO_SCALE;
    text->extent.lines = pango_layout_get_line_count(text->layout);
    return text;
}

void textClose(TextHandle* text) {
    if (!text) return;
    g_object_unref(text->layout);
    delete text;
}

TextExtent textExtent(const TextHandle* text) {
    return text->extent;
}

void textDraw(PdfHandle* pdf, const TextHandle* text, double xMm, double yMm) {
    // The context remembers the last colour, so each drawing call sets its own; otherwise text
    // after a grey fillRect would come out grey.
    cairo_set_source_rgb(pdf->cr, 0, 0, 0);
    // The point is the top left corner of the layout, not the baseline of its first line.
    cairo_move_to(pdf->cr, xMm, yMm);
    pango_cairo_show_layout(pdf->cr, text->layout);
}

void fillRect(PdfHandle* pdf, double x, double y, double w, double h, double grey) {
    cairo_set_source_rgb(pdf->cr, grey, grey, grey);
    cairo_rectangle(pdf->cr, x, y, w, h);
    cairo_fill(pdf->cr);
}

void strokeRect(PdfHandle* pdf, double x, double y, double w, double h, double lineMm) {
    cairo_set_source_rgb(pdf->cr, 0, 0, 0);
    cairo_set_line_width(pdf->cr, lineMm);
    // The stroke is centred on the outline: a line of 0.2 mm reaches 0.1 mm outside the rectangle.
    cairo_rectangle(pdf->cr, x, y, w, h);
    cairo_stroke(pdf->cr);
}

void line(PdfHandle* pdf, double x1, double y1, double x2, double y2, double lineMm) {
    cairo_set_source_rgb(pdf->cr, 0, 0, 0);
    cairo_set_line_width(pdf->cr, lineMm);
    cairo_move_to(pdf->cr, x1, y1);
    cairo_line_to(pdf->cr, x2, y2);
    cairo_stroke(pdf->cr);
}

void nextPage(PdfHandle* pdf) {
    // The page is emitted and a blank one follows; the scale stays in force, so lengths are still
    // millimetres.
    cairo_show_page(pdf->cr);
}

const char* pdfFinish(PdfHandle* pdf) {
    // cairo_surface_finish emits the page being drawn, so nextPage is called only between pages.
    cairo_surface_finish(pdf->surface);
    cairo_status_t status = cairo_surface_status(pdf->surface);
    // A failed drawing call can leave its error on the context alone, so both are asked, the
    // surface first.
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_status(pdf->cr);
    return status == CAIRO_STATUS_SUCCESS ? nullptr : cairo_status_to_string(status);
}

}  // namespace module

}  // namespace formats
