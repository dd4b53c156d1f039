#include "text/csv_field.h"

namespace text {

namespace {

bool isBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

}  // namespace

void appendCsvField(std::string& out, std::string_view field) {
    const bool quote = field.find_first_of(";\"\r\n") != std::string_view::npos ||
                       (!field.empty() && (isBlank(field.front()) || isBlank(field.back())));
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    for (char ch : field) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

}  // namespace text
