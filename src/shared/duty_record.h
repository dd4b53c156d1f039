#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The duty record: the value the roster keeps, the editor shows and the board is sent, and the one the
// program-wide CurrentDuty holds, so it sits below every subsystem.
namespace shared {

inline constexpr std::size_t kDateSize = 12;
inline constexpr std::size_t kLineLength = 40;
inline constexpr std::size_t kLineFieldSize = kLineLength + 1;
inline constexpr std::size_t kLineCount = 4;
inline constexpr std::size_t kRecordSize = kDateSize + kLineCount * kLineFieldSize;  // 176
static_assert(kRecordSize == 176);

// The start date of a duty. Dates are never validated: any three values are stored and compared as they are.
struct DutyDate {
    std::int32_t Day = 0;
    std::int32_t Month = 0;
    std::int32_t Year = 0;

    // A date whose day, month and year are all given (a duty can be stored or sent only with one).
    bool complete() const { return Day != 0 && Month != 0 && Year != 0; }

    friend bool operator==(const DutyDate&, const DutyDate&) = default;
};

// -1 when a is earlier, 0 when the same day, +1 when later: year, then month, then day, each signed.
inline int compareDates(const DutyDate& a, const DutyDate& b) {
    if (a.Year != b.Year) return a.Year < b.Year ? -1 : 1;
    if (a.Month != b.Month) return a.Month < b.Month ? -1 : 1;
    if (a.Day != b.Day) return a.Day < b.Day ? -1 : 1;
    return 0;
}

// One 41-byte line field of a roster file: a length byte and 40 character bytes. The length byte is kept
// as it was read, even above 40; only the first min(length byte, 40) characters mean anything, and the
// roster keeps just those, so the bytes after them come back as zeros.
class ShortString40 {
  public:
    using Raw = std::array<char, kLineFieldSize>;

    ShortString40() = default;
    explicit ShortString40(std::string_view text) { setText(text); }

    static ShortString40 fromRaw(std::span<const char, kLineFieldSize> bytes);
    const Raw& raw() const { return raw_; }

    // The length byte as stored, 0-255.
    std::uint8_t lengthByte() const { return static_cast<std::uint8_t>(raw_[0]); }
    // The significant characters: the first min(length byte, 40) bytes. Valid while this field lives.
    std::string_view text() const;
    // Stores at most 40 bytes of text; the rest of the field is zero.
    void setText(std::string_view text);

    friend bool operator==(const ShortString40&, const ShortString40&) = default;

  private:
    Raw raw_{};
};

// One duty: the date it begins and the four lines the board shows while it is in force.
struct DutyRecord {
    std::int32_t Day = 0;
    std::int32_t Month = 0;
    std::int32_t Year = 0;
    ShortString40 Line1;
    ShortString40 Line2;
    ShortString40 Line3;
    ShortString40 Line4;

    DutyDate date() const { return {Day, Month, Year}; }
    void setDate(const DutyDate& date);

    // Line1..Line4 by index 0..3.
    ShortString40& line(std::size_t index);
    const ShortString40& line(std::size_t index) const;

    // A copy whose lines keep only their significant text (at most 40 characters), as a duty is taken
    // over for showing, storing or sending.
    DutyRecord withLinesCut() const;

    friend bool operator==(const DutyRecord&, const DutyRecord&) = default;
};

using RecordBytes = std::array<char, kRecordSize>;

// A 32-bit integer of a roster file: little-endian two's complement, 4 bytes. getInt32 is inline: a
// roster file's reader calls it three times a record, and inlined the bytes come together in one load.
void putInt32(char* out, std::int32_t value);
inline std::int32_t getInt32(const char* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

// The 176 bytes of a roster file record: Day, Month, Year as little-endian 32-bit two's complement,
// then the four raw line fields.
RecordBytes encodeRecord(const DutyRecord& record);
DutyRecord decodeRecord(std::span<const char, kRecordSize> bytes);

}  // namespace shared
