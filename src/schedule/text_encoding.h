#pragma once

#include <string>
#include <string_view>

#include "sys/result.h"

namespace schedule {

// The encodings a spreadsheet file may come in.
enum class FileEncoding { Ascii, Utf8, Windows1250, Cp852 };

std::string_view encodingName(FileEncoding encoding);

struct DecodedText {
    std::string cp852;  // the text in code page 852, without a byte order mark
    FileEncoding encoding = FileEncoding::Ascii;
    bool byteOrderMark = false;
};

// Finds the encoding of a text file (a UTF-8 byte order mark, else the charset detector) and converts it
// to code page 852 with iconv. A file in another encoding, with a NUL byte, or with a character code page
// 852 lacks is refused with a reason (code page 852) that names its line.
sys::Result<DecodedText> decodeToCp852(std::string_view bytes);

}  // namespace schedule
