#include "text/trimmed.h"

#include <gtest/gtest.h>

namespace {

TEST(Trimmed, TakesBlanksOffBothEndsOnly) {
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {" \t ", ""},
        {"3.2027", "3.2027"},
        {"  3.2027 ", "3.2027"},
        {"\t1.5.2027\t", "1.5.2027"},
        {" a b ", "a b"},
        {"a\r", "a\r"},
    };
    for (const Case& c : cases) EXPECT_EQ(text::trimmed(c.text), c.trimmed) << '"' << c.text << '"';
}

}  // namespace
