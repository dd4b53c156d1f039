#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sys/result.h"

namespace schedule {

// The encodings a spreadsheet file may come in.
enum class FileEncoding { Ascii, Utf8, Windows1250, Cp852 };

// How a whole text file is encoded.
struct TextEncoding {
    FileEncoding encoding = FileEncoding::Ascii;
    bool byteOrderMark = false;  // a UTF-8 byte order mark, which the text starts after
};

// Finds the encoding of a text file, in this order: a UTF-8 byte order mark; only ASCII; UTF-8 where all
// of it is UTF-8; else Windows-1250 or code page 852, the one that reads as Polish (its letters, and no
// box-drawing or control characters; the charset detector only settles a tie). A file with a NUL byte, in
// ISO-8859-2 or in any other encoding is refused with a reason (code page 852) that names its line and
// shows the bytes as hexadecimal numbers.
sys::Result<TextEncoding> findEncoding(std::string_view bytes);

// Appends a piece of a text in the found encoding (after its byte order mark, cut only between ASCII
// bytes) to out in code page 852. On a character code page 852 lacks, gives its offset in the piece; out
// then holds what came before it.
std::optional<std::size_t> appendCp852(std::string_view piece, FileEncoding encoding, std::string& out);

// Why a character at offset of a piece cannot be taken, with its bytes as hexadecimal numbers ("znak o
// bajtach E2 82 AC nie ma odpowiednika w stronie kodowej 852"; a UTF-8 sequence in UTF-8, one byte in the
// others).
std::string lackingCharacter(std::string_view piece, std::size_t offset, FileEncoding encoding);

}  // namespace schedule
