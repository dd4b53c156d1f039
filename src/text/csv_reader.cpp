#include "text/csv_reader.h"

namespace text {

namespace {

bool isLineEnd(char ch) {
    return ch == '\r' || ch == '\n';
}

}  // namespace

bool CsvReader::nextRecord(std::size_t& row) {
    while (i_ < text_.size()) {
        std::size_t j = i_;
        while (j < text_.size() && isBlank(text_[j])) ++j;
        if (j < text_.size() && !isLineEnd(text_[j])) {
            row = line_;
            more_ = true;
            return true;
        }
        i_ = j;
        if (i_ < text_.size()) endOfLine();
    }
    return false;
}

// CR LF, LF or CR.
void CsvReader::endOfLine() {
    if (text_[i_] == '\r' && i_ + 1 < text_.size() && text_[i_ + 1] == '\n') ++i_;
    ++i_;
    ++line_;
}

void CsvReader::keep(Field& field, char ch, bool quoted) const {
    if (field.text.size() < keptBytes_) {
        field.text += ch;
    } else if (quoted || !isBlank(ch)) {
        field.overLong = true;
    }
}

bool CsvReader::nextField(Field& field) {
    field.text.clear();
    field.line = line_;
    field.overLong = false;
    more_ = false;
    while (i_ < text_.size() && isBlank(text_[i_])) ++i_;
    std::size_t quotedSize = 0;
    if (i_ < text_.size() && text_[i_] == '"') {
        ++i_;
        while (true) {
            if (i_ >= text_.size()) return false;
            if (text_[i_] == '"') {
                if (i_ + 1 < text_.size() && text_[i_ + 1] == '"') {
                    keep(field, '"', true);
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            if (isLineEnd(text_[i_])) {
                keep(field, '\n', true);
                endOfLine();
                continue;
            }
            keep(field, text_[i_++], true);
        }
        quotedSize = field.text.size();
    }
    // Text after a closing quote, or a field without quotes.
    while (i_ < text_.size() && text_[i_] != separator_ && !isLineEnd(text_[i_]))
        keep(field, text_[i_++], false);
    if (!field.overLong)
        while (field.text.size() > quotedSize && isBlank(field.text.back())) field.text.pop_back();
    if (i_ < text_.size()) {
        if (text_[i_] == separator_) {
            ++i_;
            more_ = true;
        } else {
            endOfLine();
        }
    }
    return true;
}

}  // namespace text
