#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Reads a CSV text record by record and field by field, with no conversion: a field in double quotes may
// hold the separator, line ends (kept as LF) and doubled quotes; CR LF, LF or CR end a line; blanks
// (spaces, and tabs where the separator is no tab) around a field outside its quotes are not part of it;
// a line of blanks is no record. text must outlive the reader.
class CsvReader {
  public:
    struct Field {
        std::string text;       // the field's bytes
        std::size_t line = 0;   // the line it starts on, from 1
        bool overLong = false;  // more than the kept bytes of it, blanks at its end aside (it is then not
                                // trimmed: its end is not there)
    };

    // A field's bytes past keptBytes are not kept, so a huge field costs no memory.
    CsvReader(std::string_view text, char separator, std::size_t keptBytes = std::string::npos)
        : text_(text), separator_(separator), keptBytes_(keptBytes) {}

    // Starts the next record; false after the last. row is the line it starts on.
    bool nextRecord(std::size_t& row);
    // The record's next field; false for one whose quotes are never closed (field.line says where it
    // starts). After it, more() says whether the record has another.
    bool nextField(Field& field);
    bool more() const { return more_; }

  private:
    bool isBlank(char ch) const { return ch == ' ' || (ch == '\t' && separator_ != '\t'); }
    void endOfLine();
    void keep(Field& field, char ch, bool quoted) const;

    std::string_view text_;
    char separator_;
    std::size_t keptBytes_;
    std::size_t i_ = 0;
    std::size_t line_ = 1;
    bool more_ = false;
};

}  // namespace text
