#include "text/cp852.h"

#include <gtest/gtest.h>

#include "tv/core/keys.h"

namespace {

using namespace text::literals;

TEST(Cp852, PolishLettersHaveTheirCodePageBytes) {
    struct Case {
        const char* utf8;
        unsigned char byte;
    } cases[] = {{"Ą", 0xA4}, {"Ć", 0x8F}, {"Ę", 0xA8}, {"Ł", 0x9D}, {"Ń", 0xE3}, {"Ó", 0xE0}, {"Ś", 0x97},
                 {"Ż", 0xBD}, {"Ź", 0x8D}, {"ą", 0xA5}, {"ć", 0x86}, {"ę", 0xA9}, {"ł", 0x88}, {"ń", 0xE4},
                 {"ó", 0xA2}, {"ś", 0x98}, {"ź", 0xAB}, {"ż", 0xBE}, {"═", 0xCD}};
    for (const auto& c : cases) {
        std::string bytes = text::utf8ToCp852(c.utf8);
        ASSERT_EQ(bytes.size(), 1u) << c.utf8;
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), c.byte) << c.utf8;
        EXPECT_EQ(text::cp852ToUtf8(bytes), c.utf8);
    }
}

TEST(Cp852, LiteralIsConvertedAtCompileTime) {
    constexpr std::string_view marker = "DYŻUR WŁASNY"_cp;
    static_assert(marker.size() == 12);
    EXPECT_EQ(marker, std::string_view("\x44\x59\xBD\x55\x52\x20\x57\x9D\x41\x53\x4E\x59", 12));
}

TEST(Cp852, ControlBytesShowAsPcGlyphsNeverAsControls) {
    for (int b = 0; b < 0x20; ++b) {
        char32_t ch = text::cp852ToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_GE(ch, 0x20u) << b;
    }
    EXPECT_EQ(text::cp852ToUnicode(0x1E), U'▲');
    EXPECT_EQ(text::cp852ToUnicode(0x1F), U'▼');
    EXPECT_EQ(text::cp852ToUnicode(0x7F), U'⌂');
}

// Whether a file is UTF-8 rests on this: the edges of each length, and the forms that look like UTF-8
// but are not (overlong, surrogates, past U+10FFFF, cut short, a lone continuation byte).
TEST(Cp852, Utf8SequencesAreWellFormedOnlyAsTheStandardSays) {
    struct Case {
        std::string_view bytes;
        std::size_t length;
    } cases[] = {
        {"A", 1},
        {"\x7F", 1},
        {"\xC2\x80", 2},
        {"\xDF\xBF", 2},
        {"\xE0\xA0\x80", 3},
        {"\xED\x9F\xBF", 3},
        {"\xEE\x80\x80", 3},
        {"\xEF\xBF\xBF", 3},
        {"\xF0\x90\x80\x80", 4},
        {"\xF4\x8F\xBF\xBF", 4},
        {"\xC0\x80", 0},
        {"\xC1\xBF", 0},
        {"\xE0\x9F\xBF", 0},
        {"\xED\xA0\x80", 0},
        {"\xF0\x8F\xBF\xBF", 0},
        {"\xF4\x90\x80\x80", 0},
        {"\xF5\x80\x80\x80", 0},
        {"\x80", 0},
        {"\xBF", 0},
        {"\xC5", 0},
        {"\xE2\x82", 0},
        {"\xC5\x41", 0},
        {"\xE2\x82\x41", 0},
        {"\xFF", 0},
    };
    for (const Case& c : cases) {
        std::string hex;
        for (char ch : c.bytes) hex += std::to_string(static_cast<unsigned char>(ch)) + " ";
        EXPECT_EQ(text::utf8SequenceLength(c.bytes, 0), c.length) << hex;
    }
}

TEST(Keys, AltLettersFollowThePcScanCodes) {
    EXPECT_EQ(tv::altKeyFor('x'), tv::kbAltX);
    EXPECT_EQ(tv::altKeyFor('Q'), tv::kbAltQ);
    EXPECT_EQ(tv::altKeyFor('m'), tv::kbAltM);
    EXPECT_EQ(tv::altLetterOf(tv::kbAltD), 'D');
    EXPECT_EQ(tv::altLetterOf(tv::kbF1), 0);
    EXPECT_EQ(tv::altKeyFor('1'), tv::kbNoKey);
}

}  // namespace
