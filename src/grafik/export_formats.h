#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "grafik/tool.h"
#include "roster/duty_collection.h"
#include "schedule/duty_periods.h"

namespace grafik {

// What an export writes: the duties of the roster in force from --od to --do, into the named file.
struct ExportRequest {
    const roster::DutyCollection& duties;
    schedule::DutyRange range;
    std::optional<sys::Date> from;
    std::optional<sys::Date> to;
    std::string path;  // as typed: relative to the current directory
};

// A writer may replace the sentence that says what was written (said), as a table of days says more
// than the number of duties.
using ExportFunction = std::optional<Failure> (*)(const Tool& tool, const ExportRequest& request,
                                                  std::string& said);

// One output format of "eksport", chosen by the extension of the file's name (matched without regard
// to letter case).
struct ExportFormat {
    std::string_view extension;  // with its dot: ".csv"
    std::string_view description;
    ExportFunction write = nullptr;
};

std::span<const ExportFormat> exportFormats();
const ExportFormat* exportFormatFor(std::string_view path);

// The formats' writers.
std::optional<Failure> writeCsvExport(const Tool& tool, const ExportRequest& request, std::string& said);
std::optional<Failure> writeXlsxExport(const Tool& tool, const ExportRequest& request, std::string& said);
std::optional<Failure> writePdfExport(const Tool& tool, const ExportRequest& request, std::string& said);
std::optional<Failure> writeHtmlExport(const Tool& tool, const ExportRequest& request, std::string& said);
std::optional<Failure> writeCalendarExport(const Tool& tool, const ExportRequest& request, std::string& said);

// Whether an output may be written at path: never over a data file of the folder (a link to one
// included) or the roster the tool reads, nor over a directory or a read-only file. An output of the
// path's own kind is replaced, as command-line tools replace their outputs.
std::optional<Failure> outputFileFits(const Tool& tool, const std::string& path);

// Why the PDF, the calendar or the reading of a spreadsheet failed: a format module that cannot be used
// is the same failure whichever command needed it, and so is memory running out (kExitFailure); anything
// else is the command's own.
Failure formatFailure(const sys::Error& error, int otherwise);

// A failed save of an output file, naming the file.
Failure saveFailure(const std::string& path, const sys::Error& error);

// Writes bytes by the atomic replace; a failure names the file.
std::optional<Failure> writeOutputFile(const std::string& path, std::string_view bytes);

}  // namespace grafik
