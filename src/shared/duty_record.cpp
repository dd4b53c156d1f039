#include "shared/duty_record.h"

#include <algorithm>
#include <stdexcept>

namespace shared {

ShortString40 ShortString40::fromRaw(std::span<const char, kLineFieldSize> bytes) {
    ShortString40 s;
    std::copy(bytes.begin(), bytes.end(), s.raw_.begin());
    return s;
}

std::string_view ShortString40::text() const {
    // A length byte of 200 still gives a 40-character view, so the view cannot run past the field.
    return {raw_.data() + 1, std::min<std::size_t>(lengthByte(), kLineLength)};
}

void ShortString40::setText(std::string_view text) {
    // The text may be a view of this very field, so take it out before overwriting.
    std::array<char, kLineLength> copy{};
    const std::size_t length = std::min(text.size(), kLineLength);
    std::copy_n(text.begin(), length, copy.begin());
    raw_.fill(0);
    raw_[0] = static_cast<char>(length);
    std::copy_n(copy.begin(), length, raw_.begin() + 1);
}

void DutyRecord::setDate(const DutyDate& date) {
    Day = date.Day;
    Month = date.Month;
    Year = date.Year;
}

ShortString40& DutyRecord::line(std::size_t index) {
    return const_cast<ShortString40&>(static_cast<const DutyRecord&>(*this).line(index));
}

const ShortString40& DutyRecord::line(std::size_t index) const {
    switch (index) {
        case 0:
            return Line1;
        case 1:
            return Line2;
        case 2:
            return Line3;
        case 3:
            return Line4;
        default:
            throw std::out_of_range("duty line index");
    }
}

DutyRecord DutyRecord::withLinesCut() const {
    DutyRecord copy = *this;
    // setText zeroes the bytes after the text, so lines with the same significant text compare
    // equal afterwards even if their raw bytes differed.
    for (std::size_t i = 0; i < kLineCount; ++i) copy.line(i).setText(line(i).text());
    return copy;
}

void putInt32(char* out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Shifting makes the result independent of the host's byte order: 2024 (0x7E8) is stored as E8
    // 07 00 00.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
}

RecordBytes encodeRecord(const DutyRecord& record) {
    RecordBytes out{};
    putInt32(out.data(), record.Day);
    putInt32(out.data() + 4, record.Month);
    putInt32(out.data() + 8, record.Year);
    char* field = out.data() + kDateSize;
    for (std::size_t i = 0; i < kLineCount; ++i, field += kLineFieldSize)
        std::copy(record.line(i).raw().begin(), record.line(i).raw().end(), field);
    return out;
}

DutyRecord decodeRecord(std::span<const char, kRecordSize> bytes) {
    DutyRecord record;
    record.Day = getInt32(bytes.data());
    record.Month = getInt32(bytes.data() + 4);
    record.Year = getInt32(bytes.data() + 8);
    // Line i starts at 12 + 41 * i, that is 12, 53, 94 and 135; the last field ends at 176.
    for (std::size_t i = 0; i < kLineCount; ++i)
        record.line(i) =
            ShortString40::fromRaw(bytes.subspan(kDateSize + i * kLineFieldSize).first<kLineFieldSize>());
    return record;
}

}  // namespace shared
