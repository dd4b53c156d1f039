#include "formats/module/ods_extras.h"

#include <charconv>
#include <orcus/sax_parser.hpp>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "formats/module/package_entry.h"

namespace formats::module {

namespace {

std::int64_t countOf(std::string_view value) {
    std::int64_t n = 1;
    std::from_chars(value.data(), value.data() + value.size(), n);
    return n < 1 ? 1 : n;
}

// RRRR-MM-DD, perhaps followed by a time.
CalendarDate dateOf(std::string_view value) {
    CalendarDate date{};
    if (value.size() < 10) return date;
    std::from_chars(value.data(), value.data() + 4, date.year);
    std::from_chars(value.data() + 5, value.data() + 7, date.month);
    std::from_chars(value.data() + 8, value.data() + 10, date.day);
    return date;
}

// Follows tables, rows and cells, counting repeated ones; notes every cell that spans others and the
// kept result of every formula cell.
class ContentScan : public orcus::sax_handler {
  public:
    ContentScan(OdsExtras& found, std::uint64_t limit) : found_(found), limit_(limit) {}

    void attribute(const orcus::sax::parser_attribute& attr) {
        if (attr.ns == "table") {
            if (attr.name == "number-rows-repeated")
                rowsRepeated_ = countOf(attr.value);
            else if (attr.name == "number-columns-repeated")
                columnsRepeated_ = countOf(attr.value);
            else if (attr.name == "number-rows-spanned")
                rowsSpanned_ = countOf(attr.value);
            else if (attr.name == "number-columns-spanned")
                columnsSpanned_ = countOf(attr.value);
            else if (attr.name == "formula")
                formula_ = true;
        } else if (attr.ns == "office") {
            if (attr.name == "value-type")
                valueType_ = attr.value;
            else if (attr.name == "value" || attr.name == "date-value" || attr.name == "string-value" ||
                     attr.name == "boolean-value")
                value_ = attr.value;
        }
    }

    void start_element(const orcus::sax::parser_element& elem) {
        if (elem.ns == "table") {
            if (elem.name == "table") {
                ++sheet_;
                row_ = 0;
            } else if (elem.name == "table-row") {
                column_ = 0;
                rowRepeat_ = rowsRepeated_;
            } else if (elem.name == "table-cell" || elem.name == "covered-table-cell") {
                startCell(elem.name == "table-cell");
            }
        } else if (inFormula_ && elem.ns == "text" && elem.name == "p") {
            if (paragraphs_++ > 0) text_ += '\n';
        }
        rowsRepeated_ = columnsRepeated_ = rowsSpanned_ = columnsSpanned_ = 1;
        formula_ = false;
        valueType_ = {};
        value_ = {};
    }

    void characters(std::string_view val, bool) {
        if (inFormula_ && paragraphs_ > 0) text_.append(val);
    }

    void end_element(const orcus::sax::parser_element& elem) {
        if (elem.ns != "table") return;
        if (elem.name == "table-row") {
            row_ += rowRepeat_;
        } else if (elem.name == "table-cell" && inFormula_) {
            inFormula_ = false;
            if (result_.kind == CellKind::Text && !stringValue_) result_.text = text_;
            if (found_.results.size() >= limit_) throw std::length_error("too many formula results");
            found_.results.push_back(std::move(result_));
        }
    }

  private:
    void startCell(bool real) {
        if (real && (rowsSpanned_ > 1 || columnsSpanned_ > 1) && sheet_ > 0)
            found_.merges.push_back({static_cast<std::size_t>(sheet_ - 1), row_, column_,
                                     row_ + rowsSpanned_ - 1, column_ + columnsSpanned_ - 1});
        if (real && formula_ && sheet_ > 0 && !valueType_.empty()) {
            result_ = {static_cast<std::size_t>(sheet_ - 1), row_, column_, CellKind::Text, {}, 0, {}};
            stringValue_ = false;
            if (valueType_ == "date") {
                result_.kind = CellKind::Date;
                result_.date = dateOf(value_);
            } else if (valueType_ == "string") {
                stringValue_ = !value_.empty();
                result_.text = value_;
            } else if (valueType_ == "boolean") {
                result_.kind = CellKind::Number;
                result_.number = value_ == "true" ? 1 : 0;
            } else if (valueType_ != "time") {
                result_.kind = CellKind::Number;
                std::from_chars(value_.data(), value_.data() + value_.size(), result_.number);
            }
            inFormula_ = valueType_ != "time";
            paragraphs_ = 0;
            text_.clear();
        }
        column_ += columnsRepeated_;
    }

    OdsExtras& found_;
    std::uint64_t limit_;
    std::int64_t sheet_ = 0;
    std::int64_t row_ = 0, column_ = 0, rowRepeat_ = 1;
    std::int64_t rowsRepeated_ = 1, columnsRepeated_ = 1, rowsSpanned_ = 1, columnsSpanned_ = 1;
    bool formula_ = false;
    std::string valueType_, value_;
    bool inFormula_ = false, stringValue_ = false;
    std::size_t paragraphs_ = 0;
    std::string text_;
    FormulaResult result_{};
};

}  // namespace

OdsExtras odsExtras(const char* bytes, std::size_t length, std::uint64_t limit) {
    std::vector<unsigned char> content;
    OdsExtras found;
    if (!readPackageEntry(bytes, length, "content.xml", content)) return found;
    ContentScan scan(found, limit);
    orcus::sax_parser<ContentScan> parser(reinterpret_cast<const char*>(content.data()), content.size(),
                                          scan);
    parser.parse();
    return found;
}

}  // namespace formats::module
