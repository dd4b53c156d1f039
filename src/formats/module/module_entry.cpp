#include <cstdint>

#include "formats/format_library.h"
#include "formats/module/calendar_writing.h"
#include "formats/module/charset_detection.h"
#include "formats/module/pdf_drawing.h"
#include "formats/module/workbook_reading.h"
#include "formats/module/workbook_writing.h"

namespace {

namespace m = formats::module;

constexpr formats::FormatLibrary kLibrary{
    formats::kFormatLibraryVersion,
    sizeof(formats::FormatLibrary),
    m::pdfOpen,
    m::pdfClose,
    m::textOpen,
    m::textClose,
    m::textExtent,
    m::textDraw,
    m::fillRect,
    m::strokeRect,
    m::line,
    m::nextPage,
    m::pdfFinish,
    m::calendarHead,
    m::calendarEvent,
    m::calendarTail,
    m::detectCharset,
    m::readWorkbook,
    m::writeWorkbook,
};

}  // namespace

// The one symbol the module exports (the build hides every other).
extern "C" __attribute__((visibility("default"))) const formats::FormatLibrary* dyzury_format_library(
    std::uint32_t version) {
    return version == formats::kFormatLibraryVersion ? &kLibrary : nullptr;
}
