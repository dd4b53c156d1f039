/*
 * Recognises the encoding of a text file's bytes and converts them to code page 852. decodeToCp852
 * settles the clear cases itself: a byte order mark means UTF-8, a zero byte is refused, and plain
 * ASCII is taken unchanged. For the rest it asks the detector in the format library and accepts
 * three of its answers. UTF-8 and Windows-1250 then go through iconv, and a character that cannot
 * be converted refuses the whole text with its line number instead of being dropped.
 */
#include "schedule/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "formats/format_module.h"
#include "formats/string_sink.h"
#include "text/cp852.h"

namespace schedule {

using namespace text::literals;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

sys::Error refused(std::string reason) {
    return sys::Error{EILSEQ, std::move(reason)};
}

// The line (from 1) that the byte at offset lies on; CR LF, LF and CR all end a line.
std::size_t lineOf(std::string_view bytes, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
    }
    return line;
}

std::string atLine(std::size_t line) {
    return "wiersz " + std::to_string(line) + ": ";
}

std::size_t firstNonAscii(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return i;
    // The size of the input stands for "none found", which decodeToCp852 compares against.
    return bytes.size();
}

// What the detector makes of bytes that are not all ASCII: a charset name, empty when it cannot tell.
sys::Result<std::string> detectCharset(std::string_view bytes) {
    // A library that cannot be loaded is an error, whereas a detector without an answer gives an
    // empty name; the caller words the two differently.
    auto library = formats::formatLibrary();
    if (!library) return library.error();
    formats::StringSink charset;
    if (!(*library)->detectCharset(bytes.data(), bytes.size(), formats::StringSink::append, &charset))
        return std::string();
    return std::move(charset.bytes);
}

// The descriptor sits on the heap so that a unique_ptr can own it on each return path of convert.
// Both the descriptor and its heap cell have to be released.
struct IconvCloser {
    void operator()(iconv_t* cd) const {
        iconv_close(*cd);
        delete cd;
    }
};

sys::Result<std::string> convert(std::string_view bytes, const char* from) {
    iconv_t cd = iconv_open("CP852", from);
    // iconv_open reports failure as -1 and not as a null pointer, so this test has to come before
    // the guard takes the descriptor over.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return sys::Error{errno, std::string("brak konwersji z "_cp) + from};
    std::unique_ptr<iconv_t, IconvCloser> guard(new iconv_t(cd));
    std::string out(bytes.size(), '\0');
    // iconv's signature wants a non-const pointer, though it does not write to the input.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
        // The output is full, and iconv has moved in and outPtr past what it finished. Growing may
        // move the buffer, so the write position is kept as an offset and rebuilt: 10 bytes become
        // 36, and conversion goes on behind the used part.
        if (errno == E2BIG) {
            const std::size_t used = static_cast<std::size_t>(outPtr - out.data());
            out.resize(out.size() * 2 + 16);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // On these errors iconv leaves in at the start of the sequence it could not handle, which
        // gives the line to report.
        const std::size_t offset = static_cast<std::size_t>(in - bytes.data());
        if (errno == EINVAL)
            return refused(atLine(lineOf(bytes, offset)) + std::string("niepełny znak na końcu pliku"_cp));
        return refused(atLine(lineOf(bytes, offset)) + std::string("znak, którego nie ma w kodowaniu "_cp) +
                       from + std::string(" albo w stronie kodowej 852"_cp));
    }
    // Cuts off the unused tail; Polish letters shrink from two bytes in UTF-8 to one here.
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

}  // namespace

// These are names for display. The detector's spellings differ, for instance "IBM852" for what is
// "CP852" here, so the two sets cannot be exchanged.
std::string_view encodingName(FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::Ascii:
            return "ASCII";
        case FileEncoding::Utf8:
            return "UTF-8";
        case FileEncoding::Windows1250:
            return "Windows-1250";
        case FileEncoding::Cp852:
            return "CP852";
    }
    return "";
}

sys::Result<DecodedText> decodeToCp852(std::string_view bytes) {
    DecodedText decoded;
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
        decoded.byteOrderMark = true;
    }
    // Has to come before the ASCII test, since a zero byte is below 0x80 and would pass it. The
    // mark removed above holds no line end, so line numbers still fit the file.
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        return refused(atLine(lineOf(bytes, nul)) + std::string("bajt zerowy: to nie jest plik tekstowy"_cp));

    const std::size_t nonAscii = firstNonAscii(bytes);
    // With the mark the detector is not asked; bytes that are not valid UTF-8 are refused later by
    // convert.
    if (decoded.byteOrderMark) {
        decoded.encoding = FileEncoding::Utf8;
    } else if (nonAscii == bytes.size()) {
        // Code page 852 agrees with ASCII below 0x80, so a copy is enough. Empty input ends here
        // too.
        decoded.encoding = FileEncoding::Ascii;
        decoded.cp852 = std::string(bytes);
        return decoded;
    } else {
        const auto detected = detectCharset(bytes);
        if (!detected) return detected.error();
        const std::string& charset = *detected;
        if (charset == "UTF-8") {
            decoded.encoding = FileEncoding::Utf8;
        } else if (charset == "WINDOWS-1250") {
            decoded.encoding = FileEncoding::Windows1250;
        } else if (charset == "IBM852") {
            decoded.encoding = FileEncoding::Cp852;
        } else {
            // Points to the first byte outside ASCII, the earliest place where the encoding
            // matters, and adds the detector's answer if it gave one.
            return refused(atLine(lineOf(bytes, nonAscii)) +
                           std::string("plik nie jest w UTF-8, Windows-1250 ani w stronie kodowej 852"_cp) +
                           (charset.empty() ? std::string() : " (" + charset + ")"));
        }
    }
    switch (decoded.encoding) {
        case FileEncoding::Cp852:
            decoded.cp852 = std::string(bytes);
            return decoded;
        case FileEncoding::Windows1250: {
            auto converted = convert(bytes, "WINDOWS-1250");
            if (!converted) return converted.error();
            decoded.cp852 = std::move(*converted);
            return decoded;
        }
        // Only UTF-8 gets here, as the ASCII case has already returned.
        default: {
            auto converted = convert(bytes, "UTF-8");
            if (!converted) return converted.error();
            decoded.cp852 = std::move(*converted);
            return decoded;
        }
    }
}

}  // namespace schedule
