#include "sys/file_name.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/test_locales.h"
#include "sys/directory.h"
#include "sys/text_file.h"
#include "text/cp852.h"

namespace {

std::string cp(std::string_view utf8) {
    return text::utf8ToCp852(utf8);
}

using testing_support::CtypeLocale;

struct NameCase {
    const char* held;   // the file system's bytes (this source is UTF-8, so are its plain literals)
    const char* shown;  // UTF-8, as the screen shows the code page 852 text
};

// In a UTF-8 locale and in the C locale, which declares nothing past ASCII, alike.
const NameCase kShownNames[] = {
    {"DYZURY.DYZ", "DYZURY.DYZ"},
    {"zażółć.csv", "zażółć.csv"},
    {"ŹRÓDŁO.CSV", "ŹRÓDŁO.CSV"},
    {"a\xF0\x9F\x98\x80.pdf", "a?.pdf"},       // an emoji: four bytes, one character
    {"\xE2\x82\xAC.csv", "?.csv"},             // the euro sign is not in the code page
    {"za\276\242\210\206.csv", "za????.csv"},  // code page 852 bytes: no UTF-8
    {"a\xC5", "a?"},                           // cut in the middle of a letter
    {"\xC0\xAF_etc", "??_etc"},                // an overlong "/", shown as no character
    {"\xED\xA0\x80.x", "?.x"},                 // a UTF-16 surrogate
    {"tab\tline\n", "tab?line?"},              // control characters
    {"\xC2\xA0\xC2\xA4", "\u00A0¤"},           // letters of the upper half that are no Polish
};

void expectUtf8Names(const char* locale) {
    for (const NameCase& c : kShownNames) EXPECT_EQ(sys::shownFileName(c.held), cp(c.shown)) << locale;
    // Every character the code page shows goes to the file system and comes back as it was.
    std::string all;
    for (int b = 0x20; b < 0x100; ++b)
        if (b != 0x7F) all += static_cast<char>(b);
    auto name = sys::fileSystemName(all);
    ASSERT_TRUE(name.ok()) << locale;
    EXPECT_EQ(*name, text::cp852ToUtf8(all)) << locale << ": UTF-8";
    EXPECT_EQ(sys::shownFileName(*name), all) << locale;
}

TEST(FileName, TheCLocaleTakesNamesAsUtf8) {
    CtypeLocale locale("C");
    ASSERT_TRUE(locale.ok());
    expectUtf8Names("C");
}

TEST(FileName, AUtf8LocaleTakesNamesAsUtf8) {
    CtypeLocale locale("C.UTF-8");
    if (!locale.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
    expectUtf8Names("C.UTF-8");
}

// A real file: the typed name becomes the name the directory lists and other programs see (this source
// file is UTF-8, so are its plain literals).
TEST(FileName, ATypedNameMakesAFileOfThatNameInUtf8) {
    testing_support::TempDir dir;
    for (const char* locale : {"C", "C.UTF-8"}) {
        CtypeLocale guard(locale);
        if (!guard.ok()) continue;
        const std::string typed = cp("źródło-zażółć.csv");
        auto name = sys::fileSystemName(typed);
        ASSERT_TRUE(name.ok());
        ASSERT_TRUE(sys::writeFileAtomic(*name, "x").ok());
        EXPECT_TRUE(std::filesystem::exists("źródło-zażółć.csv")) << locale;
        auto listed = sys::listDirectory(".", "*.csv");
        ASSERT_TRUE(listed.ok());
        ASSERT_EQ(listed->size(), 1u) << locale;
        EXPECT_EQ(sys::shownFileName(listed->front().name), typed) << locale;
        ASSERT_EQ(::unlink(name->c_str()), 0);
    }
}

// A locale in another encoding converts through the C library: ISO-8859-2 holds the Polish letters but
// not the code page's line glyphs, and shows every byte as some character.
TEST(FileName, ALocaleInAnotherEncodingConvertsToIt) {
    if (const std::string why = testing_support::makeIso88592Locale(); !why.empty()) GTEST_SKIP() << why;
    CtypeLocale locale("pl_PL.ISO-8859-2");
    ASSERT_TRUE(locale.ok());
    auto name = sys::fileSystemName(cp("zażółć.csv"));
    ASSERT_TRUE(name.ok());
    EXPECT_EQ(*name, "za\xBF\xF3\xB3\xE6.csv");
    EXPECT_EQ(sys::shownFileName(*name), cp("zażółć.csv"));
    EXPECT_EQ(sys::shownFileName("ZA\xAF\xD3\xA3\xC6"), cp("ZAŻÓŁĆ"));
    EXPECT_EQ(sys::shownFileName(std::string("a\x85") + "b"), "a?b") << "a C1 control character";
    auto glyph = sys::fileSystemName(cp("a╬b"));
    ASSERT_FALSE(glyph.ok()) << "no line glyphs in ISO-8859-2";
    EXPECT_NE(glyph.error().reason.find("ISO-8859-2"), std::string::npos) << glyph.error().reason;
}

}  // namespace
