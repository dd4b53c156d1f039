#include "sys/file_name.h"

#include <langinfo.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>

#include "text/cp852.h"

namespace sys {

namespace {

using namespace text::literals;

// Whether names are converted with the program's own UTF-8 tables: in a UTF-8 locale, and in one whose
// codeset is ASCII (C, POSIX). Any other codeset goes through the C library's wcrtomb and mbrtowc.
bool namesInUtf8() {
    const char* codeset = ::nl_langinfo(CODESET);
    if (codeset == nullptr) return true;
    for (const char* ascii : {"UTF-8", "ANSI_X3.4-1968", "ASCII", "US-ASCII"})
        if (std::strcmp(codeset, ascii) == 0) return true;
    return false;
}

char shownChar(char32_t ch) {
    const int byte = text::unicodeToCp852(ch);
    return byte < 0 ? '?' : static_cast<char>(byte);
}

}  // namespace

Result<std::string> fileSystemName(std::string_view cp852) {
    if (namesInUtf8()) return text::cp852ToUtf8(cp852);
    std::string out;
    for (char c : cp852) {
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        const auto ch = static_cast<wchar_t>(text::cp852ToUnicode(static_cast<std::uint8_t>(c)));
        const std::size_t n = std::wcrtomb(bytes, ch, &state);
        if (n == static_cast<std::size_t>(-1))
            return Error{EILSEQ, std::string("kodowanie nazw systemu ("_cp) + ::nl_langinfo(CODESET) +
                                     std::string(") nie ma wszystkich jej znaków"_cp)};
        out.append(bytes, n);
    }
    return out;
}

std::string shownFileName(std::string_view name) {
    std::string out;
    if (namesInUtf8()) {
        for (std::size_t pos = 0; pos < name.size();) {
            const std::size_t start = pos;
            const char32_t ch = text::decodeUtf8(name, pos);
            // A sequence that does not encode back to the same bytes is not valid UTF-8: a malformed byte
            // (decoded as U+FFFD) or an overlong form (C0 AF would show as "/"). It shows as one '?'.
            if (text::encodeUtf8(ch) != name.substr(start, pos - start)) {
                out += '?';
                pos = start + 1;
                continue;
            }
            out += shownChar(ch);
        }
        return out;
    }
    std::mbstate_t state{};
    for (std::size_t pos = 0; pos < name.size();) {
        wchar_t wc = 0;
        const std::size_t n = std::mbrtowc(&wc, name.data() + pos, name.size() - pos, &state);
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
            out += '?';
            ++pos;
            state = {};
            continue;
        }
        out += shownChar(static_cast<char32_t>(wc));
        pos += n == 0 ? 1 : n;
    }
    return out;
}

}  // namespace sys
