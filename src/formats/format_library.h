#pragma once

#include <cstddef>
#include <cstdint>

// The table through which the program calls the libraries of its outside formats: cairo and pango for
// PDF pages, libical for iCalendar, uchardet for guessing a text file's encoding. They live in a module of
// their own (formaty.so), opened on first use, so a session that never prints or imports maps none of
// them. Only C types cross the table: the module and the program each carry their own C++ runtime, so no
// C++ object, allocation or exception may pass from one to the other.

namespace formats {

// Raised whenever the table changes; a module of another version is refused.
inline constexpr std::uint32_t kFormatLibraryVersion = 1;
// The name under which the module exports its entry function.
inline constexpr const char* kFormatLibraryEntry = "dyzury_format_library";
inline constexpr const char* kFormatModuleFile = "formaty.so";

// Takes bytes a call produces; returns false to stop it (out of memory).
using ByteSink = bool (*)(void* context, const char* data, std::size_t length);

struct PdfHandle;   // a PDF of A4 portrait pages being drawn, in millimetres
struct TextHandle;  // a block of text laid out for one PDF

enum class TextAlign : int { Left = 0, Centre = 1, Right = 2 };

// The font size in points, bold or not, the width the text may take in millimetres (it wraps at word
// ends beyond it; 0 for no limit).
struct TextStyleData {
    double sizePt;
    int bold;
    double widthMm;
    TextAlign align;
};

struct TextExtent {
    double widthMm;
    double heightMm;
    int lines;  // lines after wrapping
};

struct CalendarDate {
    int year;
    int month;
    int day;
};

// One all-day event: from start up to, not including, end. Texts are UTF-8; description may be null.
struct CalendarEventData {
    const char* uid;
    CalendarDate start;
    CalendarDate end;
    std::int64_t stampUtc;  // the moment of the export, seconds since 1970
    const char* summary;
    const char* description;
};

struct FormatLibrary {
    std::uint32_t version;
    std::size_t size;  // sizeof(FormatLibrary) as the module was built

    // A PDF with its title (UTF-8), its bytes handed to the sink as they are made; null when out of memory.
    PdfHandle* (*pdfOpen)(const char* title, ByteSink sink, void* context);
    void (*pdfClose)(PdfHandle* pdf);
    // Plain text, never markup; null when out of memory.
    TextHandle* (*textOpen)(PdfHandle* pdf, const char* utf8, std::size_t length, const TextStyleData* style);
    void (*textClose)(TextHandle* text);
    TextExtent (*textExtent)(const TextHandle* text);
    void (*textDraw)(PdfHandle* pdf, const TextHandle* text, double xMm, double yMm);
    // grey from 0 (black) to 1 (white).
    void (*fillRect)(PdfHandle* pdf, double x, double y, double w, double h, double grey);
    void (*strokeRect)(PdfHandle* pdf, double x, double y, double w, double h, double lineMm);
    void (*line)(PdfHandle* pdf, double x1, double y1, double x2, double y2, double lineMm);
    void (*nextPage)(PdfHandle* pdf);
    // Ends the last page and hands the last bytes to the sink: null when the file is complete, else why
    // not (ASCII English, a text of the library's that lives as long as the module).
    const char* (*pdfFinish)(PdfHandle* pdf);

    // An iCalendar file in three steps: the calendar's opening lines, each event, the closing line.
    bool (*calendarHead)(ByteSink sink, void* context);
    bool (*calendarEvent)(const CalendarEventData* event, ByteSink sink, void* context);
    bool (*calendarTail)(ByteSink sink, void* context);

    // The charset the detector names for the bytes ("UTF-8", "WINDOWS-1250", "IBM852"...), handed to the
    // sink; an empty name when it cannot tell. False when the detector could not run.
    bool (*detectCharset)(const char* bytes, std::size_t length, ByteSink sink, void* context);
};

// The module's entry: its table when it was built for this version of the table, else null.
using FormatLibraryEntry = const FormatLibrary* (*)(std::uint32_t version);

}  // namespace formats
