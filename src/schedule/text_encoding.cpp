#include "schedule/text_encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "formats/format_module.h"
#include "formats/string_sink.h"
#include "text/cp852.h"

namespace schedule {

using namespace text::literals;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Bytes 0x80-0xFF as Unicode; 0 where the encoding has no character.
using UpperHalf = std::array<char16_t, 128>;

constexpr UpperHalf kWindows1250 = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Read only to recognise a file in it: it is Windows-1250 but for 0x80-0x9F (control characters) and six
// bytes, three of them Polish letters in both cases.
constexpr UpperHalf kIso8859_2 = {
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087, 0x0088, 0x0089, 0x008A, 0x008B, 0x008C,
    0x008D, 0x008E, 0x008F, 0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097, 0x0098, 0x0099,
    0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F, 0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A,
    0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142,
    0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr UpperHalf cp852UpperHalf() {
    UpperHalf half{};
    for (std::size_t b = 0; b < half.size(); ++b) half[b] = text::kCp852ToUnicode[0x80 + b];
    return half;
}

constexpr UpperHalf kCp852 = cp852UpperHalf();

// Windows-1250's upper half in code page 852, -1 where it has no byte.
std::array<int, 128> windows1250ToCp852() {
    std::array<int, 128> bytes{};
    for (std::size_t b = 0; b < bytes.size(); ++b)
        bytes[b] = kWindows1250[b] ? text::unicodeToCp852(kWindows1250[b]) : -1;
    return bytes;
}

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

bool isAscii(char ch) {
    return static_cast<unsigned char>(ch) < 0x80;
}

// "bajt 8F" or "bajty C5 82".
std::string shownBytes(std::string_view bytes) {
    std::string out = bytes.size() == 1 ? "bajt" : "bajty";
    for (char ch : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(ch));
        out += hex;
    }
    return out;
}

// The bytes above ASCII from offset on, at most four: what a message shows of a stretch not read.
std::string_view stretchAt(std::string_view bytes, std::size_t offset) {
    std::size_t end = offset;
    while (end < bytes.size() && end < offset + 4 && !isAscii(bytes[end])) ++end;
    return bytes.substr(offset, std::max<std::size_t>(end - offset, 1));
}

// What a character above ASCII says of the encoding it was read in.
enum class Sign {
    Polish,  // one of the Polish letters
    Letter,  // a letter of another language
    Mark,    // punctuation, a sign, a space
    Wrong,   // no character, a control character, a line or block of the PC's frames
};

Sign signOf(char32_t ch) {
    static constexpr std::u16string_view kPolish = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
    if (ch == 0 || (ch >= 0x80 && ch < 0xA0) || (ch >= 0x2500 && ch <= 0x25A0)) return Sign::Wrong;
    if (kPolish.find(static_cast<char16_t>(ch)) != std::u16string_view::npos) return Sign::Polish;
    if (ch >= 0xC0 && ch <= 0x24F && ch != 0xD7 && ch != 0xF7) return Sign::Letter;
    return Sign::Mark;
}

// How a file's bytes above ASCII read in one encoding.
struct Reading {
    std::size_t polish = 0;
    std::size_t letters = 0;  // of other languages
    std::size_t wrong = 0;

    // Reads as Polish text: mostly its letters, nothing that no text holds.
    bool polishText() const { return wrong == 0 && polish > letters; }
};

using ByteCounts = std::array<std::size_t, 128>;

Reading readingOf(const ByteCounts& counts, const UpperHalf& half) {
    Reading reading;
    for (std::size_t b = 0; b < counts.size(); ++b) {
        if (counts[b] == 0) continue;
        switch (signOf(half[b])) {
            case Sign::Polish:
                reading.polish += counts[b];
                break;
            case Sign::Letter:
                reading.letters += counts[b];
                break;
            case Sign::Wrong:
                reading.wrong += counts[b];
                break;
            case Sign::Mark:
                break;
        }
    }
    return reading;
}

// Windows-1250 or code page 852 by the charset detector, for a file that reads as Polish in both alike
// (its only letters are the two bytes that are Polish letters in both); Windows-1250 when the detector
// cannot tell.
sys::Result<FileEncoding> settleTie(std::string_view bytes) {
    auto library = formats::formatLibrary();
    if (!library) return library.error();
    formats::StringSink charset;
    if ((*library)->detectCharset(bytes.data(), bytes.size(), formats::StringSink::append, &charset) &&
        charset.bytes == "IBM852")
        return FileEncoding::Cp852;
    return FileEncoding::Windows1250;
}

// The first byte that ISO-8859-2 reads as a Polish letter and the encoding as something else.
std::size_t firstIsoLetter(std::string_view bytes, const UpperHalf& other) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (isAscii(bytes[i])) continue;
        const std::size_t b = static_cast<unsigned char>(bytes[i]) - 0x80u;
        if (signOf(kIso8859_2[b]) == Sign::Polish && signOf(other[b]) != Sign::Polish) return i;
    }
    return 0;
}

}  // namespace

sys::Result<TextEncoding> findEncoding(std::string_view bytes) {
    TextEncoding found;
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
        found.byteOrderMark = true;
    }
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        return refused(atLine(lineOf(bytes, nul)) + std::string("bajt zerowy: to nie jest plik tekstowy"_cp));

    // One pass: where UTF-8 ends, and how often each byte above ASCII comes.
    ByteCounts counts{};
    std::size_t notUtf8 = bytes.size();
    bool ascii = true;
    for (std::size_t i = 0; i < bytes.size();) {
        if (isAscii(bytes[i])) {
            ++i;
            continue;
        }
        ascii = false;
        if (notUtf8 == bytes.size()) {
            if (const std::size_t length = text::utf8SequenceLength(bytes, i)) {
                for (std::size_t k = i; k < i + length; ++k)
                    ++counts[static_cast<unsigned char>(bytes[k]) - 0x80u];
                i += length;
                continue;
            }
            notUtf8 = i;
        }
        ++counts[static_cast<unsigned char>(bytes[i]) - 0x80u];
        ++i;
    }
    if (found.byteOrderMark || notUtf8 == bytes.size()) {
        if (notUtf8 != bytes.size())
            return refused(atLine(lineOf(bytes, notUtf8)) + shownBytes(stretchAt(bytes, notUtf8)) +
                           std::string(" to nie UTF-8, choć plik zaczyna się znacznikiem UTF-8"_cp));
        found.encoding = ascii && !found.byteOrderMark ? FileEncoding::Ascii : FileEncoding::Utf8;
        return found;
    }

    const Reading windows = readingOf(counts, kWindows1250);
    const Reading cp852 = readingOf(counts, kCp852);
    const Reading iso = readingOf(counts, kIso8859_2);
    const Reading* best = nullptr;
    if (windows.polishText() && cp852.polishText()) {
        if (windows.polish != cp852.polish || windows.letters != cp852.letters) {
            const bool windowsMore = windows.polish != cp852.polish ? windows.polish > cp852.polish
                                                                    : windows.letters < cp852.letters;
            found.encoding = windowsMore ? FileEncoding::Windows1250 : FileEncoding::Cp852;
        } else {
            auto settled = settleTie(bytes);
            if (!settled) return settled.error();
            found.encoding = *settled;
        }
        best = found.encoding == FileEncoding::Windows1250 ? &windows : &cp852;
    } else if (windows.polishText()) {
        found.encoding = FileEncoding::Windows1250;
        best = &windows;
    } else if (cp852.polishText()) {
        found.encoding = FileEncoding::Cp852;
        best = &cp852;
    }
    // ISO-8859-2 reads some Polish letters where Windows-1250 reads signs: a file with more of them in
    // it is not Windows-1250.
    if (iso.polishText() && (!best || iso.polish > best->polish)) {
        const std::size_t at =
            firstIsoLetter(bytes, best && found.encoding == FileEncoding::Cp852 ? kCp852 : kWindows1250);
        return refused(atLine(lineOf(bytes, at)) + shownBytes(bytes.substr(at, 1)) +
                       std::string(": plik jest w kodowaniu ISO-8859-2, którego program nie czyta; "
                                   "zapisz go w UTF-8"_cp));
    }
    if (!best)
        return refused(atLine(lineOf(bytes, notUtf8)) + shownBytes(stretchAt(bytes, notUtf8)) +
                       std::string(": plik nie jest w UTF-8, Windows-1250 ani w stronie kodowej 852"_cp));
    return found;
}

std::optional<std::size_t> appendCp852(std::string_view piece, FileEncoding encoding, std::string& out) {
    switch (encoding) {
        case FileEncoding::Ascii:
        case FileEncoding::Cp852:
            out += piece;
            return std::nullopt;
        case FileEncoding::Windows1250: {
            static const std::array<int, 128> toCp852 = windows1250ToCp852();
            for (std::size_t i = 0; i < piece.size(); ++i) {
                const auto byte = static_cast<unsigned char>(piece[i]);
                const int converted = byte < 0x80 ? byte : toCp852[byte - 0x80u];
                if (converted < 0) return i;
                out += static_cast<char>(converted);
            }
            return std::nullopt;
        }
        case FileEncoding::Utf8:
            for (std::size_t i = 0; i < piece.size();) {
                if (isAscii(piece[i])) {
                    out += piece[i++];
                    continue;
                }
                if (text::utf8SequenceLength(piece, i) == 0) return i;
                std::size_t next = i;
                const int converted = text::unicodeToCp852(text::decodeUtf8(piece, next));
                if (converted < 0) return i;
                out += static_cast<char>(converted);
                i = next;
            }
            return std::nullopt;
    }
    return std::nullopt;
}

std::string lackingCharacter(std::string_view piece, std::size_t offset, FileEncoding encoding) {
    std::size_t length = 1;
    if (encoding == FileEncoding::Utf8)
        length = std::max<std::size_t>(text::utf8SequenceLength(piece, offset), 1);
    const std::string bytes = shownBytes(piece.substr(offset, length));
    return std::string(length == 1 ? "znak o bajcie"_cp : "znak o bajtach"_cp) +
           bytes.substr(bytes.find(' ')) + std::string(" nie ma odpowiednika w stronie kodowej 852"_cp);
}

}  // namespace schedule
