/*
 * Wraps the format module's PDF calls in two owning classes, a document and the measured text
 * blocks drawn on it. The first failure is kept in the document, after which drawing calls do
 * nothing and finish reports it. Text blocks hold a reference to their document and close their
 * text through its library, so they must be destroyed before it.
 */
#include "publish/pdf_document.h"

#include <cerrno>

#include "formats/format_module.h"
#include "text/cp852.h"

namespace publish {

namespace {

using namespace text::literals;

formats::TextAlign formatAlign(Align align) {
    switch (align) {
        case Align::Centre:
            return formats::TextAlign::Centre;
        case Align::Right:
            return formats::TextAlign::Right;
        case Align::Left:
            break;
    }
    return formats::TextAlign::Left;
}

// Takes the reason in UTF-8 and converts it, so the whole message is in code page 852.
sys::Error pdfError(std::string_view why) {
    constexpr std::string_view kCannot = "nie udało się utworzyć PDF: "_cp;
    return sys::Error{0, std::string(kCannot) + text::utf8ToCp852(why)};
}

}  // namespace

TextBlock::TextBlock(PdfDocument& document, std::string_view utf8, const TextStyle& style)
    : document_(document) {
    for (char c : utf8)
        if (c == '\n') ++paragraphs_;
    // On a failed document library_ or pdf_ may be null, so no text is opened and text_ stays
    // null.
    if (document.failure_) return;
    const formats::TextStyleData data{style.sizePt, style.bold ? 1 : 0, style.widthMm,
                                      formatAlign(style.align)};
    text_ = document.library_->textOpen(document.pdf_, utf8.data(), utf8.size(), &data);
    if (!text_) {
        document.failure_ = pdfError("brak pamięci");
        return;
    }
    extent_ = document.library_->textExtent(text_);
}

TextBlock::~TextBlock() {
    if (text_) document_.library_->textClose(text_);
}

void TextBlock::draw(double xMm, double yMm) const {
    // Both tests are needed: a block opened before a failure still has its text but must no longer
    // draw.
    if (text_ && !document_.failure_) document_.library_->textDraw(document_.pdf_, text_, xMm, yMm);
}

PdfDocument::PdfDocument(std::string_view title) {
    auto library = formats::formatLibrary();
    if (!library) {
        failure_ = library.error();
        return;
    }
    library_ = *library;
    const std::string titleText(title);
    // The module writes into bytes_ through this pointer, so the document must stay at the same
    // address while pdf_ is open. The title is copied first because a string_view need not end in
    // a zero byte.
    pdf_ = library_->pdfOpen(titleText.c_str(), formats::StringSink::append, &bytes_);
    if (!pdf_) failure_ = pdfError("brak pamięci");
}

PdfDocument::~PdfDocument() {
    if (pdf_) library_->pdfClose(pdf_);
}

void PdfDocument::fillRect(double x, double y, double w, double h, double grey) {
    // No failure also means that the constructor set library_ and pdf_, so this one test guards
    // both pointers.
    if (!failure_) library_->fillRect(pdf_, x, y, w, h, grey);
}

void PdfDocument::strokeRect(double x, double y, double w, double h, double lineMm) {
    if (!failure_) library_->strokeRect(pdf_, x, y, w, h, lineMm);
}

void PdfDocument::line(double x1, double y1, double x2, double y2, double lineMm) {
    if (!failure_) library_->line(pdf_, x1, y1, x2, y2, lineMm);
}

void PdfDocument::nextPage() {
    if (!failure_) library_->nextPage(pdf_);
}

sys::Result<std::string> PdfDocument::finish() {
    if (failure_) return *failure_;
    // Finishing emits the page being drawn; nextPage runs only between pages.
    if (const char* why = library_->pdfFinish(pdf_)) return pdfError(why);
    // Checked after pdfFinish because finishing still appends output and may be what runs out of
    // memory.
    if (bytes_.outOfMemory) return pdfError("brak pamięci");
    // The bytes are moved out, so finish is meant to be called once, at the end.
    return std::move(bytes_.bytes);
}

}  // namespace publish
