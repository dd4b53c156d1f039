#include "formats/module/ods_merges.h"

#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <charconv>
#include <string_view>

namespace formats::module {

namespace {

std::int64_t countOf(std::string_view value) {
    std::int64_t n = 1;
    std::from_chars(value.data(), value.data() + value.size(), n);
    return n < 1 ? 1 : n;
}

// Follows tables, rows and cells, counting repeated ones, and notes every cell that spans others.
class SpanFinder : public orcus::sax_handler {
  public:
    explicit SpanFinder(std::vector<MergedRange>& ranges) : ranges_(ranges) {}

    void attribute(const orcus::sax::parser_attribute& attr) {
        if (attr.ns != "table") return;
        if (attr.name == "number-rows-repeated") rowsRepeated_ = countOf(attr.value);
        else if (attr.name == "number-columns-repeated") columnsRepeated_ = countOf(attr.value);
        else if (attr.name == "number-rows-spanned") rowsSpanned_ = countOf(attr.value);
        else if (attr.name == "number-columns-spanned") columnsSpanned_ = countOf(attr.value);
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
                if (elem.name == "table-cell" && (rowsSpanned_ > 1 || columnsSpanned_ > 1) && sheet_ > 0)
                    ranges_.push_back({static_cast<std::size_t>(sheet_ - 1), row_, column_,
                                       row_ + rowsSpanned_ - 1, column_ + columnsSpanned_ - 1});
                column_ += columnsRepeated_;
            }
        }
        rowsRepeated_ = columnsRepeated_ = rowsSpanned_ = columnsSpanned_ = 1;
    }

    void end_element(const orcus::sax::parser_element& elem) {
        if (elem.ns == "table" && elem.name == "table-row") row_ += rowRepeat_;
    }

  private:
    std::vector<MergedRange>& ranges_;
    std::int64_t sheet_ = 0;
    std::int64_t row_ = 0, column_ = 0, rowRepeat_ = 1;
    std::int64_t rowsRepeated_ = 1, columnsRepeated_ = 1, rowsSpanned_ = 1, columnsSpanned_ = 1;
};

}  // namespace

std::vector<MergedRange> odsMergedRanges(const char* bytes, std::size_t length) {
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const std::uint8_t*>(bytes), length);
    orcus::zip_archive archive(&stream);
    archive.load();
    std::vector<unsigned char> content;
    std::vector<MergedRange> ranges;
    if (!archive.read_file_entry("content.xml", content)) return ranges;
    SpanFinder finder(ranges);
    orcus::sax_parser<SpanFinder> parser(reinterpret_cast<const char*>(content.data()), content.size(), finder);
    parser.parse();
    return ranges;
}

}  // namespace formats::module
