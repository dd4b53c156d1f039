#pragma once

#include "formats/format_library.h"

// The encoding guess of the format module, made by uchardet.
namespace formats::module {

bool detectCharset(const char* bytes, std::size_t length, ByteSink sink, void* context);

}  // namespace formats::module
