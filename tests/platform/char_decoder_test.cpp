#include "tv/platform/ncurses/char_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

#include "support/test_locales.h"

namespace {

struct Case {
    const char* locale;
    const char* what;
    std::string bytes;
    std::u32string chars;
};

// Feeds the bytes one at a time, then says that nothing more comes.
std::u32string decodeAll(const std::string& bytes) {
    tv::CharDecoder decoder;
    std::u32string out;
    for (char b : bytes) out += decoder.feed(static_cast<unsigned char>(b));
    out += decoder.flush();
    // Holds for rows that end inside a letter too: after ab\xC5 the flush must discard the open
    // byte.
    EXPECT_FALSE(decoder.pending());
    return out;
}

// Some literals are split because a hex escape takes in all hex digits after it: \xFF followed
// directly by b would read as one number.
const Case kCases[] = {
    {"C.UTF-8", "Polish letters", "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", U"zażółć"},
    {"C.UTF-8", "a bad byte between letters",
     "a\xFF"
     "b",
     U"ab"},
    {"C.UTF-8", "a bad byte before a long burst",
     "\xFF"
     "abcdefghijklmnopqrstu",
     U"abcdefghijklmnopqrstu"},
    {"C.UTF-8", "a stray continuation byte", "x\x85\x85y", U"xy"},
    {"C.UTF-8", "a lead byte cut off by a letter",
     "\xC4"
     "a\xC4\x85",
     U"aą"},
    {"C.UTF-8", "three bytes of four",
     "\xF0\x9F\x98"
     "ok",
     U"ok"},
    {"C.UTF-8", "an unfinished letter at the end", "ab\xC5", U"ab"},
    {"C.UTF-8", "an over-long form",
     "\xC0\xAF"
     "z",
     U"z"},
    {"C", "ASCII", "Alt-X 1.2", U"Alt-X 1.2"},
    {"C", "UTF-8 Polish letters lose only their own bytes", "za\xC5\xBC\xC3\xB3lc", U"zalc"},
    {"C", "a bad byte before a long burst",
     "\xFF"
     "abcdefghijklmnopqrstu",
     U"abcdefghijklmnopqrstu"},
    {"pl_PL.ISO-8859-2", "Polish letters as ISO-8859-2",
     "za\xBF\xF3\xB3\xE6 \xA1\xC6\xCA\xA3\xD1\xD3\xA6\xAC\xAF", U"zażółć ĄĆĘŁŃÓŚŹŻ"},
    {"pl_PL.ISO-8859-2", "UTF-8 bytes read as ISO-8859-2 letters", "\xC4\x85", U"Ä\u0085"},
};

class CharDecoderTest : public testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        const std::string why = testing_support::makeIso88592Locale();
        saved_ = std::setlocale(LC_CTYPE, nullptr);
        if (std::setlocale(LC_CTYPE, GetParam().locale) == nullptr)
            GTEST_SKIP() << "locale " << GetParam().locale << " is not available: " << why;
    }
    void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

    std::string saved_;
};

TEST_P(CharDecoderTest, DropsOnlyTheBytesThatAreNoCharacter) {
    const Case& c = GetParam();
    EXPECT_EQ(decodeAll(c.bytes), c.chars) << c.locale << ": " << c.what;
}

// gtest wants unique names of letters, digits and underscores: C.UTF-8 at index 0 becomes
// C_UTF_8_0, and the index keeps rows of one locale apart.
INSTANTIATE_TEST_SUITE_P(Locales, CharDecoderTest, testing::ValuesIn(kCases), [](const auto& param) {
    std::string name = std::string(param.param.locale) + "_" + std::to_string(param.index);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(CharDecoder, WaitsForTheRestOfALetterAndKeepsNothingAfterAFlush) {
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    tv::CharDecoder decoder;
    EXPECT_EQ(decoder.feed(0xC5), U"");
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.feed(0x82), U"ł");
    EXPECT_FALSE(decoder.pending());
    // E2 opens a three-byte character; if the flush kept it, the q below would not come out alone.
    EXPECT_EQ(decoder.feed(0xE2), U"");
    EXPECT_EQ(decoder.flush(), U"");
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(decoder.feed('q'), U"q");
    std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
