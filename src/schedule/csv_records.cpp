#include "schedule/csv_records.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>

#include "text/concat.h"
#include "text/cp852.h"
#include "text/csv_reader.h"

namespace schedule {

using namespace text::literals;

namespace {

bool isLineEnd(char ch) {
    return ch == '\r' || ch == '\n';
}

}  // namespace

char detectSeparator(std::string_view text) {
    std::size_t semicolons = 0, commas = 0, tabs = 0;
    bool quoted = false;
    for (char ch : text) {
        if (ch == '"') quoted = !quoted;
        if (quoted) continue;
        if (isLineEnd(ch)) break;
        if (ch == ';') ++semicolons;
        if (ch == ',') ++commas;
        if (ch == '\t') ++tabs;
    }
    if (tabs > semicolons && tabs >= commas) return '\t';
    if (commas > semicolons) return ',';
    return ';';
}

namespace {

// Drops the last character of a UTF-8 text when the end of the text cuts its bytes short.
void dropCutUtf8Character(std::string& text) {
    std::size_t start = text.size();
    std::size_t following = 0;
    while (start > 0 && following < 3 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
        --start;
        ++following;
    }
    if (start == 0) return;
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > following + 1) text.erase(start - 1);
}

class RecordReader : public TableRows {
  public:
    RecordReader(std::string_view text, char separator, FileEncoding encoding)
        : csv_(text, separator, kKeptBytes), encoding_(encoding) {}

    sys::Result<bool> next(TableRow& record) override {
        if (!csv_.nextRecord(record.number)) return false;
        record.cells.clear();
        do {
            if (!csv_.nextField(raw_))
                return sys::invalidInput(text::concat(at(raw_.line), "cudzysłów bez zamknięcia"_cp));
            auto field = converted();
            if (!field) return field.error();
            record.cells.push_back(std::move(*field));
        } while (csv_.more());
        return true;
    }

  private:
    // A field's bytes past the first 4096 are not kept: no field the reader takes is that long, so one
    // with more text is refused for its length whatever the rest says, and a huge field costs no memory.
    static constexpr std::size_t kKeptBytes = 4096;

    // The field just read in code page 852.
    sys::Result<std::string> converted() {
        // Too long as it is; only a character cut in two at the end is dropped.
        if (raw_.overLong && encoding_ == FileEncoding::Utf8) dropCutUtf8Character(raw_.text);
        std::string field;
        if (const auto lacking = appendCp852(raw_.text, encoding_, field)) {
            const auto before = std::count(raw_.text.begin(),
                                           raw_.text.begin() + static_cast<std::ptrdiff_t>(*lacking), '\n');
            return sys::invalidInput(text::concat(at(raw_.line + static_cast<std::size_t>(before)),
                                                  lackingCharacter(raw_.text, *lacking, encoding_)));
        }
        return field;
    }

    text::CsvReader csv_;
    FileEncoding encoding_;
    text::CsvReader::Field raw_;  // the field being read, in the file's encoding
};

}  // namespace

std::unique_ptr<TableRows> csvRecords(std::string_view text, char separator, FileEncoding encoding) {
    return std::make_unique<RecordReader>(text, separator, encoding);
}

}  // namespace schedule
