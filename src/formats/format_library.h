#pragma once

#include <cstddef>
#include <cstdint>

// The table of C function pointers through which the program calls the format libraries: cairo and pango
// for PDF pages, libical for iCalendar, uchardet for guessing a text file's encoding, liborcus for reading
// workbooks and libxlsxwriter for writing them. They are linked only into the module formaty.so, which the
// program dlopens on first use, so a session that never prints, exports a calendar or imports a spreadsheet
// maps none of them. Only C types cross the table: the module and the program are linked each with its own
// copy of the C++ runtime, so a C++ object, an allocation or an exception made on one side must not reach the
// other.

namespace formats {

// Incremented whenever the table's layout changes; the module's entry returns null for any other version.
inline constexpr std::uint32_t kFormatLibraryVersion = 3;
// The name under which the module exports its entry function.
inline constexpr const char* kFormatLibraryEntry = "dyzury_format_library";
inline constexpr const char* kFormatModuleFile = "formaty.so";

// Receives the bytes a call produces, piece by piece; returning false makes the call stop and fail (the
// caller ran out of memory).
using ByteSink = bool (*)(void* context, const char* data, std::size_t length);

struct PdfHandle;   // a PDF of A4 portrait pages being drawn, in millimetres
struct TextHandle;  // a block of text laid out for one PDF

enum class TextAlign : int { Left = 0, Centre = 1, Right = 2 };

// widthMm is the width the text may take: longer text wraps at word ends; 0 means no limit.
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

// The calendar as a whole: its name (UTF-8, X-WR-CALNAME), and whether its events are timed in the
// Europe/Warsaw zone, whose VTIMEZONE it then holds.
struct CalendarHeadData {
    const char* name;
    int warsawZone;
};

// One event from start up to, not including, end: all-day, or with timed set from hour:minute of the
// start day to hour:minute of the end day in Europe/Warsaw's time. Texts are UTF-8; description and
// location may be null.
struct CalendarEventData {
    const char* uid;
    CalendarDate start;
    CalendarDate end;
    std::int64_t stampUtc;  // the moment of the export, seconds since 1970
    const char* summary;
    const char* description;
    const char* location;
    int timed;
    int hour;
    int minute;
};

// The spreadsheet files the module reads.
enum class WorkbookKind : int { Xlsx = 0, Ods = 1 };

// Why a workbook was not read.
enum class WorkbookFault : int {
    None = 0,
    NotWorkbook = 1,   // no workbook of its kind
    Encrypted = 2,     // protected by a password
    TooLarge = 3,      // its parts unpacked would pass the limit
    TooManyRows = 4,   // a sheet has a cell on a row past the limit (the detail names the sheet)
    TooManyCells = 5,  // more cells than the limit (the detail names the sheet)
    Damaged = 6,       // the library could not read it (the detail is its reason, ASCII English)
    Stopped = 7,       // the reader's callback answered false
};

enum class CellKind : int { Text = 0, Number = 1, Date = 2 };

// One cell of a sheet as the file stores it: a text, a number, or a date (a date cell, or a number shown
// with a date format, counted in the workbook's date system). A formula gives its cached result.
struct SheetCellData {
    std::uint32_t row;     // from 0
    std::uint32_t column;  // from 0
    CellKind kind;
    const char* text;  // UTF-8, for Text
    std::size_t length;
    double number;      // for Number
    CalendarDate date;  // for Date
};

struct WorkbookLimits {
    std::uint64_t unpackedBytes;  // the sum of the sizes of the file's parts unpacked
    std::uint32_t rows;           // rows of a sheet
    std::uint64_t cells;          // cells of the whole workbook, merged ranges counted cell by cell
};

// Takes a workbook's sheets in their order, each sheet's name (UTF-8) and then its cells row by row, left
// to right; a merged range gives its first cell's value on each of its cells. Returns false to stop.
struct WorkbookReader {
    void* context;
    bool (*sheet)(void* context, const char* name, std::size_t length);
    bool (*cell)(void* context, const SheetCellData* cell);
};

// One cell of a table written as a workbook: a text (UTF-8) or a date (shown DD.MM.RRRR); a text of
// length 0 is an empty cell.
struct TableCellData {
    CellKind kind;  // Text or Date
    const char* text;
    std::size_t length;
    CalendarDate date;
};

// A table written as one sheet of a workbook: a header row, then rows of cells, row by row; each row may
// be shaded (a day off). The sheet prints on A4 portrait pages, fitted to the page's width, the header
// repeated on every page and frozen on the screen; the columns are as wide as their longest text.
struct WorkbookTableData {
    const char* sheetName;  // UTF-8, at most 31 characters
    const char* const* header;
    std::size_t columns;
    const TableCellData* cells;   // rows * columns
    const unsigned char* shaded;  // one per row
    std::size_t rows;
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
    // grey: 0 is black, 1 is white.
    void (*fillRect)(PdfHandle* pdf, double x, double y, double w, double h, double grey);
    void (*strokeRect)(PdfHandle* pdf, double x, double y, double w, double h, double lineMm);
    void (*line)(PdfHandle* pdf, double x1, double y1, double x2, double y2, double lineMm);
    void (*nextPage)(PdfHandle* pdf);
    // Ends the last page and hands the remaining bytes to the sink. Null when the file is complete, else
    // cairo's English status text (a static string of the module's).
    const char* (*pdfFinish)(PdfHandle* pdf);

    // An iCalendar file in three steps: the calendar's opening lines, each event, the closing line.
    bool (*calendarHead)(const CalendarHeadData* head, ByteSink sink, void* context);
    bool (*calendarEvent)(const CalendarEventData* event, ByteSink sink, void* context);
    bool (*calendarTail)(ByteSink sink, void* context);

    // Hands to the sink the charset name uchardet gives for the bytes ("UTF-8", "WINDOWS-1250",
    // "IBM852"...), or an empty name when it cannot tell. False when the detector could not run.
    bool (*detectCharset)(const char* bytes, std::size_t length, ByteSink sink, void* context);

    // Reads a workbook from its bytes and hands it to the reader; the detail of a fault goes to the sink.
    WorkbookFault (*readWorkbook)(const char* bytes, std::size_t length, WorkbookKind kind,
                                  const WorkbookLimits* limits, const WorkbookReader* reader, ByteSink detail,
                                  void* detailContext);

    // Writes a table as an .xlsx workbook and hands its bytes to the sink; null when done, else why not
    // (ASCII English, a text of the library's that lives as long as the module).
    const char* (*writeWorkbook)(const WorkbookTableData* table, ByteSink sink, void* context);
};

// The module's entry function: its table when the caller's version is the one the module was built with,
// else null.
using FormatLibraryEntry = const FormatLibrary* (*)(std::uint32_t version);

}  // namespace formats
