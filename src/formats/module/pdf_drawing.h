#pragma once

#include "formats/format_library.h"

// The PDF part of the format module: A4 pages drawn with cairo, text laid out with pango.
namespace formats::module {

PdfHandle* pdfOpen(const char* title, ByteSink sink, void* context);
void pdfClose(PdfHandle* pdf);
TextHandle* textOpen(PdfHandle* pdf, const char* utf8, std::size_t length, const TextStyleData* style);
void textClose(TextHandle* text);
TextExtent textExtent(const TextHandle* text);
void textDraw(PdfHandle* pdf, const TextHandle* text, double xMm, double yMm);
void fillRect(PdfHandle* pdf, double x, double y, double w, double h, double grey);
void strokeRect(PdfHandle* pdf, double x, double y, double w, double h, double lineMm);
void line(PdfHandle* pdf, double x1, double y1, double x2, double y2, double lineMm);
void nextPage(PdfHandle* pdf);
const char* pdfFinish(PdfHandle* pdf);

}  // namespace formats::module
