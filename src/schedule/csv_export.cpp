#include "schedule/csv_export.h"

#include <algorithm>
#include <cerrno>

#include "schedule/duty_periods.h"
#include "sys/calendar_date.h"
#include "sys/text_file.h"
#include "text/cp852.h"
#include "text/csv_field.h"

namespace schedule {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRowEnd = "\r\n";
constexpr std::size_t kCsvPiece = 64 * 1024;

void appendHead(std::string& out) {
    out += kByteOrderMark;
    out += kCsvHeader;
    out += kRowEnd;
}

void appendRow(std::string& out, const roster::DutyCollection& duties, std::size_t i) {
    const auto duty = duties.at(i);
    out += sys::formatDate(toDate(duty->date()));
    out += ';';
    if (const auto period = dutyPeriod(duties, i)) out += sys::formatDate(toDate(period->last));
    for (std::size_t line = 0; line < roster::kLineCount; ++line) {
        out += ';';
        text::appendCsvField(out, text::cp852ToUtf8(duty->line(line).text()));
    }
    out += kRowEnd;
}

bool yearPublished(int year) {
    return year >= sys::kFirstYear && year <= sys::kLastYear;
}

}  // namespace

std::optional<sys::Error> csvExportRefusal(const roster::DutyCollection& duties, DutyRange range) {
    for (std::size_t i = range.first; i < range.end && i < duties.count(); ++i) {
        // A day a row shows: the start as the roster keeps it, and the last day in force.
        const sys::Date start = toDate(duties.dateAt(i));
        std::optional<sys::Date> outside;
        if (!yearPublished(start.year)) outside = start;
        if (const auto period = dutyPeriod(duties, i); !outside && period) {
            const sys::Date last = toDate(period->last);
            if (!yearPublished(last.year)) outside = last;
        }
        if (outside) return sys::Error{EINVAL, text::utf8ToCp852(sys::dateOutOfRange(*outside))};
    }
    return std::nullopt;
}

std::string exportCsv(const roster::DutyCollection& duties, DutyRange range) {
    std::string out;
    out.reserve(kByteOrderMark.size() + 64 + range.size() * 96);
    appendHead(out);
    for (std::size_t i = range.first; i < range.end && i < duties.count(); ++i) appendRow(out, duties, i);
    return out;
}

sys::Status writeCsvFile(const std::string& path, const roster::DutyCollection& duties, DutyRange range) {
    std::string piece;
    piece.reserve(kCsvPiece + 1024);
    bool head = true;
    std::size_t i = range.first;
    const std::size_t end = std::min(range.end, duties.count());
    return sys::writeFileAtomicInPieces(path, [&]() -> std::string_view {
        piece.clear();
        if (head) appendHead(piece);
        head = false;
        while (i < end && piece.size() < kCsvPiece) appendRow(piece, duties, i++);
        return piece;
    });
}

}  // namespace schedule
