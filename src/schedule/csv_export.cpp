/*
 * Builds the spreadsheet text of a range of duties in one string: byte order mark, header, then a
 * row for each duty. Dates come from the roster through the duty period helpers, and board lines
 * are converted from code page 852 to UTF-8 before they are quoted. Nothing is written to disk
 * here; the caller gets the bytes.
 */
#include "schedule/csv_export.h"

#include "schedule/duty_periods.h"
#include "sys/calendar_date.h"
#include "text/cp852.h"

namespace schedule {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRowEnd = "\r\n";

// A field is quoted when a spreadsheet would otherwise split it or lose its blanks (the blank second
// line of a pharmacy in two-line mode).
void appendField(std::string& out, std::string_view utf8) {
    const bool quote = utf8.find_first_of(";\"\r\n") != std::string_view::npos ||
                       (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' '));
    if (!quote) {
        out += utf8;
        return;
    }
    out += '"';
    for (char ch : utf8) {
        // An inner quote is doubled: a"b comes out as "a""b", which the import turns back into
        // a"b.
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

}  // namespace

std::string exportCsv(const roster::DutyCollection& duties, DutyRange range) {
    std::string out;
    out.reserve(kByteOrderMark.size() + 64 + range.size() * 96);
    out += kByteOrderMark;
    out += kCsvHeader;
    out += kRowEnd;
    // The second bound keeps a range that reaches past the roster from reading beyond its last
    // duty.
    for (std::size_t i = range.first; i < range.end && i < duties.count(); ++i) {
        const auto duty = duties.at(i);
        out += sys::formatDate(toDate(duty->date()));
        out += ';';
        // The end date is looked up in the whole roster, so the last exported duty still gets one
        // when a later duty lies outside the range. Without an end date the field stays empty but
        // keeps its place, so the lines do not shift a column.
        if (const auto last = lastDayInForce(duties, i)) out += sys::formatDate(*last);
        for (std::size_t line = 0; line < roster::kLineCount; ++line) {
            out += ';';
            appendField(out, text::cp852ToUtf8(duty->line(line).text()));
        }
        out += kRowEnd;
    }
    return out;
}

}  // namespace schedule
