/*
 * Checks the translation between code page 852 bytes and the display board's one-byte codes in
 * both directions. A table fixes the codes of chosen characters, and a sweep over all 256 bytes
 * then shows that codes are distinct, lie in range and translate back.
 */
#include "display/display_code.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "text/cp852.h"

namespace {

using namespace text::literals;

// A letter is a single byte in code page 852, so the first byte is the whole character. The text
// must not be empty.
char cp(std::string_view cp852) {
    return cp852[0];
}

// Capitals and the blank keep their ASCII values, the Polish capitals take 91 to 99, and the signs
// from '!' to '@' are moved up by 67, so '0' goes from 48 to 115.
TEST(DisplayCode, CodesTheBoardsCharacters) {
    struct Case {
        char ch;
        std::optional<int> code;
    } cases[] = {
        {'A', 65},
        {'Z', 90},
        {'M', 77},
        {' ', 32},
        {'!', 100},
        {'0', 115},
        {'5', 120},
        {'9', 124},
        {'.', 113},
        {'-', 112},
        {'?', 130},
        {'@', 131},
        {cp("Ą"_cp), 91},
        {cp("Ć"_cp), 92},
        {cp("Ę"_cp), 93},
        {cp("Ł"_cp), 94},
        {cp("Ń"_cp), 95},
        {cp("Ó"_cp), 96},
        {cp("Ś"_cp), 97},
        {cp("Ż"_cp), 98},
        {cp("Ź"_cp), 99},
        // No code: small letters (Polish ones too), other letters of the code page, signs past 'Z', controls.
        {'a', std::nullopt},
        {'z', std::nullopt},
        {cp("ą"_cp), std::nullopt},
        {cp("ż"_cp), std::nullopt},
        {cp("ź"_cp), std::nullopt},
        {cp("Ä"_cp), std::nullopt},
        {cp("Č"_cp), std::nullopt},
        {'[', std::nullopt},
        {'_', std::nullopt},
        {'~', std::nullopt},
        {'\x7F', std::nullopt},
        {'\0', std::nullopt},
        {'\r', std::nullopt},
        {'\x1A', std::nullopt},
        {'\xEE', std::nullopt},
        {'\xFA', std::nullopt},
        {'\xFF', std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = display::toDisplayCode(c.ch);
        // Widened to int so that a failure prints a number and not a character.
        std::optional<int> asInt = got ? std::optional<int>(*got) : std::nullopt;
        // char may be signed, so the mask keeps a byte such as 0xEE from printing as ffffffee.
        EXPECT_EQ(asInt, c.code) << "byte 0x" << std::hex << (static_cast<unsigned>(c.ch) & 0xFF);
    }
}

TEST(DisplayCode, EveryCodeIsDistinctBelowTheControlBytesAndDecodesBack) {
    std::set<int> codes;
    int coded = 0;
    for (int b = 0; b < 256; ++b) {
        const char ch = static_cast<char>(b);
        auto code = display::toDisplayCode(ch);
        if (!code) continue;
        ++coded;
        EXPECT_GE(*code, 32);
        EXPECT_LE(*code, 131);
        EXPECT_TRUE(codes.insert(*code).second) << "code " << int(*code) << " given twice";
        EXPECT_EQ(display::fromDisplayCode(*code), ch) << "byte " << b;
    }
    // 26 capitals, 32 signs and digits from '!' to '@', the blank and 9 Polish capitals make 68
    // codes.
    EXPECT_EQ(coded, 26 + 32 + 1 + 9);
    // Any other byte decodes to nothing, so the board simulator can flag it.
    for (int b = 0; b < 256; ++b) {
        // The codes gathered by the loop above are skipped; the other 188 bytes must decode to
        // nothing.
        if (codes.count(b)) continue;
        EXPECT_EQ(display::fromDisplayCode(static_cast<std::uint8_t>(b)), std::nullopt) << b;
    }
}

}  // namespace
