#include "text/quoted.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using text::Encoding;

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Every program's messages quote outside text by these cases; the escapes are what a terminal shows
// instead of acting on the bytes.
TEST(Quoted, QuotesOutsideTextByOneRule) {
    const std::string sixty(60, 'a');
    struct Case {
        const char* what;
        std::string text;
        Encoding encoding;
        std::string quoted;
    } cases[] = {
        {"plain text", "dyzury.dyz", Encoding::Utf8, "dyzury.dyz"},
        {"Polish letters", "--łódź", Encoding::Utf8, "--łódź"},
        {"empty", "", Encoding::Utf8, ""},
        {"terminal controls", "--\x1b[2J\x1b]0;x\x07", Encoding::Utf8, "--\\x1B[2J\\x1B]0;x\\x07"},
        {"a carriage return and DEL", "1.\r3\x7f", Encoding::Utf8, "1.\\x0D3\\x7F"},
        {"bytes of no character", "--\xff\xc3", Encoding::Utf8, "--\\xFF\\xC3"},
        {"an overlong sequence", "\xc0\xaf", Encoding::Utf8, "\\xC0\\xAF"},
        {"a C1 control, byte by byte", "--\xc2\x9b", Encoding::Utf8, "--\\xC2\\x9B"},
        {"a no-break space is a character",
         "a\xc2\xa0"
         "b",
         Encoding::Utf8,
         "a\xc2\xa0"
         "b"},
        {"sixty characters whole", sixty, Encoding::Utf8, sixty},
        {"sixty-one cut with an ellipsis", sixty + "b", Encoding::Utf8, sixty + "…"},
        {"sixty-one letters of two bytes", repeated("ł", 61), Encoding::Utf8, repeated("ł", 60) + "…"},
        {"an escape counts as one character", std::string(59, 'a') + "\x1b" + "bc", Encoding::Utf8,
         std::string(59, 'a') + "\\x1B…"},
        {"code page 852 letters",
         "APTEKA POD OR\x9D"
         "EM",
         Encoding::Cp852,
         "APTEKA POD OR\x9D"
         "EM"},
        {"code page 852 controls", "\x01\x1b[2J\x7f", Encoding::Cp852, "\\x01\\x1B[2J\\x7F"},
        {"code page 852 cut with three dots", std::string(61, '\x9D'), Encoding::Cp852,
         std::string(60, '\x9D') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text::quoted(c.text, c.encoding), c.quoted);
    }
}

}  // namespace
