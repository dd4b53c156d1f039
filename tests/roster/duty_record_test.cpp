/*
 * Pins down the byte layout of a duty record and the behaviour of its 40-character line fields.
 * Expected bytes are spelled out by hand, so a mistake made alike in encoding and decoding still
 * shows. A record is three 4-byte integers followed by four 41-byte lines, 12 + 4 * 41 = 176
 * bytes. The last test covers CurrentDuty and FileEntryUsable, program-wide values that outlive a
 * single test and therefore need resetting.
 */
#include "roster/duty_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "shared/program_state.h"
#include "support/program_state_reset.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;
using roster::DutyRecord;
using roster::ShortString40;

// A 41-byte line field written out by hand: length byte, then exactly 40 bytes.
std::string field(unsigned char length, std::string_view bytes, char fill = '\0') {
    // The length is not checked against the bytes, so a test can claim more or less text than is
    // there. The resize below then cuts or pads the field to its fixed size.
    std::string f(1, static_cast<char>(length));
    f += bytes;
    f.resize(roster::kLineFieldSize, fill);
    return f;
}

std::span<const char, roster::kRecordSize> asRecord(const std::string& bytes) {
    // The span only points into the string, which must outlive it and hold at least kRecordSize
    // bytes.
    return std::span<const char, roster::kRecordSize>(bytes.data(), roster::kRecordSize);
}

std::string encoded(const DutyRecord& r) {
    auto bytes = roster::encodeRecord(r);
    // The size is passed along because the zero bytes in a record would end a C string.
    return {bytes.data(), bytes.size()};
}

TEST(DutyRecordBytes, DecodesAHandBuiltRecordAndEncodesItBackExactly) {
    std::string bytes;
    bytes += std::string("\x05\x00\x00\x00", 4);  // Day 5
    bytes += std::string("\x03\x00\x00\x00", 4);  // Month 3
    // 2024 is 0x07E8, so the low byte E8 comes first. The explicit count of 4 keeps the zero bytes
    // of the literal.
    bytes += std::string("\xE8\x07\x00\x00", 4);  // Year 2024
    bytes += field(11, "APTEKA NR 1");            // zero filled
    bytes += field(5, "DYŻUR"_cp, 'X');           // stale bytes after the text
    bytes += field(2, "ABCDEF");                  // only "AB" counts
    bytes += field(0, "", '\xFF');                // empty line over 0xFF bytes
    ASSERT_EQ(bytes.size(), 176u);

    DutyRecord r = roster::decodeRecord(asRecord(bytes));
    EXPECT_EQ(r.Day, 5);
    EXPECT_EQ(r.Month, 3);
    EXPECT_EQ(r.Year, 2024);
    EXPECT_EQ(r.Line1.text(), "APTEKA NR 1");
    EXPECT_EQ(r.Line2.text(), "DYŻUR"_cp);
    EXPECT_EQ(r.Line3.text(), "AB");
    EXPECT_EQ(r.Line4.text(), "");
    // Bytes outside the counted text must survive too: the X filling, "CDEF" and the 0xFF run all
    // come back.
    EXPECT_EQ(encoded(r), bytes);
}

TEST(DutyRecordBytes, IntegersAreLittleEndianTwosComplement) {
    struct Case {
        std::int32_t value;
        const char* bytes;
    } cases[] = {
        {0, "\x00\x00\x00\x00"},         {1, "\x01\x00\x00\x00"},          {-1, "\xFF\xFF\xFF\xFF"},
        {-2, "\xFE\xFF\xFF\xFF"},        {0x12345678, "\x78\x56\x34\x12"}, {INT32_MAX, "\xFF\xFF\xFF\x7F"},
        {INT32_MIN, "\x00\x00\x00\x80"},
    };
    for (const auto& c : cases) {
        DutyRecord r;
        r.Day = c.value;
        // A fixed month between two varying fields shows that neither neighbour spills into it,
        // even for -1, which is all FF bytes.
        r.Month = 7;
        r.Year = c.value;
        std::string bytes = encoded(r);
        std::string expected(c.bytes, 4);
        EXPECT_EQ(bytes.substr(0, 4), expected) << c.value;
        EXPECT_EQ(bytes.substr(4, 4), std::string("\x07\x00\x00\x00", 4)) << c.value;
        EXPECT_EQ(bytes.substr(8, 4), expected) << c.value;
        DutyRecord back = roster::decodeRecord(asRecord(bytes));
        EXPECT_EQ(back.Day, c.value);
        EXPECT_EQ(back.Year, c.value);
    }
}

TEST(DutyRecordBytes, SetTextWritesLengthTextAndZeros) {
    DutyRecord r;
    r.setDate({1, 2, 3});
    r.Line1.setText("AB");
    r.Line4.setText(std::string(45, 'Q'));  // cut to 40
    // Line1 is expected as 02, 'A', 'B' and 38 zeros; the 45 letters given to Line4 leave a length
    // byte of 40 and a full field.
    std::string expected = std::string("\x01\0\0\0\x02\0\0\0\x03\0\0\0", 12) + field(2, "AB") + field(0, "") +
                           field(0, "") + field(40, std::string(40, 'Q'));
    EXPECT_EQ(encoded(r), expected);
    EXPECT_EQ(r.Line4.text(), std::string(40, 'Q'));
}

TEST(ShortString40, ALengthByteAbove40IsCutForTheTextButKeptInTheRawField) {
    // 41 is the first length past the limit; 200 and 255 would turn negative if the byte were read
    // as a signed char.
    for (int byte : {41, 200, 255}) {
        const auto length = static_cast<unsigned char>(byte);
        std::string raw = field(length, std::string(40, 'Z'));
        ShortString40 s = ShortString40::fromRaw(std::span<const char, 41>(raw.data(), 41));
        EXPECT_EQ(s.lengthByte(), length);
        EXPECT_EQ(s.text(), std::string(40, 'Z'));
        EXPECT_EQ(std::string(s.raw().data(), s.raw().size()), raw);
    }
}

TEST(ShortString40, SetTextFromItsOwnTextKeepsTheText) {
    ShortString40 s("APTEKA POD ORLEM");
    // Dropping the 7 characters of "APTEKA " leaves 9. Should text() be a view into the field,
    // source and destination overlap, so setText must not clear the field before copying.
    s.setText(s.text().substr(7));
    EXPECT_EQ(s.text(), "POD ORLEM");
    EXPECT_EQ(s.lengthByte(), 9);
}

TEST(DutyRecord, WithLinesCutKeepsDateAndAtMost40Characters) {
    // The claimed lengths 255 and 41 are to become 40, while 3 stays and hides the "xx" after it.
    std::string bytes = std::string("\x09\0\0\0\x0A\0\0\0\x0B\0\0\0", 12) + field(255, std::string(40, 'A')) +
                        field(3, "BCDxx") + field(0, "") + field(41, std::string(40, 'D'));
    DutyRecord cut = roster::decodeRecord(asRecord(bytes)).withLinesCut();
    EXPECT_EQ(cut.date(), (roster::DutyDate{9, 10, 11}));
    EXPECT_EQ(cut.Line1.lengthByte(), 40);
    EXPECT_EQ(cut.Line1.text(), std::string(40, 'A'));
    EXPECT_EQ(cut.Line2.text(), "BCD");
    EXPECT_EQ(cut.Line3.text(), "");
    EXPECT_EQ(cut.Line4.lengthByte(), 40);
}

TEST(DutyRecord, LinesByIndex) {
    DutyRecord r;
    // Each line gets a different length, so two swapped indexes would show. Valid indexes are 0 to
    // 3.
    for (std::size_t i = 0; i < roster::kLineCount; ++i) r.line(i).setText(std::string(i + 1, 'a'));
    EXPECT_EQ(r.Line1.text(), "a");
    EXPECT_EQ(r.Line2.text(), "aa");
    EXPECT_EQ(r.Line3.text(), "aaa");
    EXPECT_EQ(r.Line4.text(), "aaaa");
    EXPECT_THROW(r.line(4), std::out_of_range);
}

TEST(ProgramState, CurrentDutyAndFileEntryStartZeroAndReset) {
    // Another test in the same process may have left values behind, so the start state is set up
    // first.
    testing_support::resetProgramState();
    EXPECT_EQ(CurrentDuty, DutyRecord{});
    EXPECT_FALSE(FileEntryUsable);
    CurrentDuty.Day = 4;
    CurrentDuty.Line2.setText("X");
    FileEntryUsable = true;
    testing_support::resetProgramState();
    EXPECT_EQ(CurrentDuty, DutyRecord{});
    // Comparing the bytes shows that the 'X' itself is gone from Line2, not just its length.
    EXPECT_EQ(encoded(CurrentDuty), std::string(176, '\0'));
    EXPECT_FALSE(FileEntryUsable);
}

}  // namespace
