#include "schedule/csv_records.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>

#include "text/concat.h"
#include "text/cp852.h"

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
        : text_(text), separator_(separator), encoding_(encoding) {}

    sys::Result<bool> next(TableRow& record) override {
        while (i_ < text_.size()) {
            record.number = line_;
            record.cells.clear();
            bool blank = true;
            while (true) {
                auto field = nextField(blank);
                if (!field) return field.error();
                record.cells.push_back(std::move(*field));
                if (i_ < text_.size() && text_[i_] == separator_) {
                    ++i_;
                    blank = false;
                    continue;
                }
                break;
            }
            if (i_ < text_.size()) endOfLine();
            if (!blank) return true;
        }
        return false;
    }

  private:
    // CR LF, LF or CR.
    void endOfLine() {
        if (text_[i_] == '\r' && i_ + 1 < text_.size() && text_[i_ + 1] == '\n') ++i_;
        ++i_;
        ++line_;
    }

    // Blanks around a field are not part of it; inside quotes they are.
    bool isBlank(char ch) const { return ch == ' ' || (ch == '\t' && separator_ != '\t'); }

    // A field's bytes past the first 4096 are not kept: no field the reader takes is that long, so one
    // with more text is refused for its length whatever the rest says, and a huge field costs no memory.
    static constexpr std::size_t kKeptBytes = 4096;
    void keep(char ch, bool quoted) {
        if (raw_.size() < kKeptBytes) {
            raw_ += ch;
        } else if (quoted || !isBlank(ch)) {
            overLong_ = true;
        }
    }

    sys::Result<std::string> nextField(bool& blank) {
        const std::size_t firstLine = line_;
        raw_.clear();
        overLong_ = false;
        while (i_ < text_.size() && isBlank(text_[i_])) ++i_;
        std::size_t quotedSize = 0;
        if (i_ < text_.size() && text_[i_] == '"') {
            ++i_;
            while (true) {
                if (i_ >= text_.size())
                    return sys::invalidInput(text::concat(at(firstLine), "cudzysłów bez zamknięcia"_cp));
                if (text_[i_] == '"') {
                    if (i_ + 1 < text_.size() && text_[i_ + 1] == '"') {
                        keep('"', true);
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                if (isLineEnd(text_[i_])) {
                    keep('\n', true);
                    endOfLine();
                    continue;
                }
                keep(text_[i_++], true);
            }
            quotedSize = raw_.size();
            blank = false;
        }
        // Text after a closing quote, or a field without quotes.
        while (i_ < text_.size() && text_[i_] != separator_ && !isLineEnd(text_[i_])) {
            keep(text_[i_++], false);
            blank = false;
        }
        if (overLong_) {
            // Too long as it is; only a character cut in two at the end is dropped.
            if (encoding_ == FileEncoding::Utf8) dropCutUtf8Character(raw_);
        } else {
            while (raw_.size() > quotedSize && isBlank(raw_.back())) raw_.pop_back();
        }
        std::string field;
        if (const auto lacking = appendCp852(raw_, encoding_, field)) {
            const auto before =
                std::count(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(*lacking), '\n');
            return sys::invalidInput(text::concat(at(firstLine + static_cast<std::size_t>(before)),
                                                  lackingCharacter(raw_, *lacking, encoding_)));
        }
        return field;
    }

    std::string_view text_;
    char separator_;
    FileEncoding encoding_;
    std::size_t i_ = 0;
    std::size_t line_ = 1;
    std::string raw_;        // the field being read, in the file's encoding
    bool overLong_ = false;  // more of it than is kept
};

}  // namespace

std::unique_ptr<TableRows> csvRecords(std::string_view text, char separator, FileEncoding encoding) {
    return std::make_unique<RecordReader>(text, separator, encoding);
}

}  // namespace schedule
