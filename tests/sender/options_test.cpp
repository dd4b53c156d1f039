#include "sender/options.h"

#include <gtest/gtest.h>

namespace {

using sender::Options;

// Builds an expected value in one expression. The three flags are easily swapped: they stand in
// the order dry run, own duty, help. An empty dataDir or day means that the option was not given.
Options make(std::string dataDir, std::optional<sys::Date> day, bool dryRun, bool ownDuty, bool help) {
    Options o;
    o.dataDir = std::move(dataDir);
    o.day = day;
    o.dryRun = dryRun;
    o.ownDuty = ownDuty;
    o.help = help;
    return o;
}
constexpr sys::Date k20March{2024, 3, 20};

TEST(ParseOptions, ReadsEveryOptionInBothSpellings) {
    struct Case {
        std::vector<std::string> args;
        Options want;
    } cases[] = {
        {{}, make("", {}, false, false, false)},
        {{"--proba"}, make("", {}, true, false, false)},
        {{"--wlasny"}, make("", {}, false, true, false)},
        {{"--help"}, make("", {}, false, false, true)},
        {{"-h"}, make("", {}, false, false, true)},
        {{"-C", "/srv/apteka"}, make("/srv/apteka", {}, false, false, false)},
        {{"-C/srv/apteka"}, make("/srv/apteka", {}, false, false, false)},
        {{"--dzien", "20.03.2024"}, make("", k20March, false, false, false)},
        {{"--dzien=20.03.2024"}, make("", k20March, false, false, false)},
        {{"--dzien", "20.3.2024"}, make("", k20March, false, false, false)},
        {{"--dzien=2024-03-20"}, make("", k20March, false, false, false)},
        {{"--proba", "--dzien", "20.03.2024", "-C", "dane"}, make("dane", k20March, true, false, false)},
        {{"--wlasny", "--proba", "-C", "x"}, make("x", {}, true, true, false)},
        // The first and the last day of the years every program takes.
        {{"--dzien", "1.1.1900"}, make("", sys::Date{1900, 1, 1}, false, false, false)},
        {{"--dzien", "2999-12-31"}, make("", sys::Date{2999, 12, 31}, false, false, false)},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        auto got = sender::parseOptions(c.args);
        ASSERT_TRUE(got.ok()) << shown << got.error().reason;
        EXPECT_EQ(got->dataDir, c.want.dataDir) << shown;
        EXPECT_EQ(got->day.has_value(), c.want.day.has_value()) << shown;
        if (got->day && c.want.day) {
            EXPECT_EQ(got->day->day, c.want.day->day) << shown;
            EXPECT_EQ(got->day->month, c.want.day->month) << shown;
            EXPECT_EQ(got->day->year, c.want.day->year) << shown;
        }
        EXPECT_EQ(got->dryRun, c.want.dryRun) << shown;
        EXPECT_EQ(got->ownDuty, c.want.ownDuty) << shown;
        EXPECT_EQ(got->help, c.want.help) << shown;
    }
}

TEST(ParseOptions, RefusesWrongUseWithAReasonNamingIt) {
    struct Case {
        std::vector<std::string> args;
        const char* reasonHas;
    } cases[] = {
        {{"--dzien"}, "--dzien wymaga daty"},
        {{"--dzien", "31.02.2024"}, "błędna data: 31.02.2024"},
        {{"--dzien=2024-02-30"}, "błędna data: 2024-02-30"},
        {{"--dzien", "1.1.3000"}, "--dzien: data 01.01.3000 poza zakresem lat 1900-2999"},
        {{"--dzien", "31.12.1899"}, "--dzien: data 31.12.1899 poza zakresem lat 1900-2999"},
        {{"--dzien", "20/03/2024"}, "błędna data: 20/03/2024 (np. 2.4.2024"},
        {{"--dzien="}, "błędna data: "},
        {{"--dzien", "20.03.2024", "--dzien", "21.03.2024"}, "więcej niż raz"},
        {{"-C"}, "-C wymaga katalogu"},
        {{"-C", ""}, "-C wymaga katalogu"},
        {{"-C", "a", "-C", "b"}, "więcej niż raz"},
        {{"--proba2"}, "nieznana opcja: --proba2"},
        {{"--dzienx"}, "nieznana opcja: --dzienx"},
        // The sender takes no file, after "--" no option either.
        {{"dyzury.dyz"}, "zbędny argument: dyzury.dyz"},
        {{"--", "--proba"}, "zbędny argument: --proba"},
        {{"--wlasny", "--dzien", "20.03.2024"}, "wykluczają się"},
        // Terminal controls and bytes that are not UTF-8 are shown, not sent to the terminal.
        {{"--\x1b[2J\x1b]0;x\x07"}, "nieznana opcja: --\\x1B[2J\\x1B]0;x\\x07"},
        {{"--dzien", "1.\r3.2024"}, "błędna data: 1.\\x0D3.2024 ("},
        {{"--\xff\xc3"}, "nieznana opcja: --\\xFF\\xC3"},
        {{"--\xc2\x9b"}, "nieznana opcja: --\\xC2\\x9B"},
        {{"--łódź"}, "nieznana opcja: --łódź"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        auto got = sender::parseOptions(c.args);
        ASSERT_FALSE(got.ok()) << shown;
        EXPECT_NE(got.error().reason.find(c.reasonHas), std::string::npos)
            << shown << "-> " << got.error().reason;
        EXPECT_EQ(got.error().reason.find('\n'), std::string::npos) << shown;
    }
}

// An argument of any length is cut in the message to a line's worth of characters, never inside a letter.
TEST(ParseOptions, CutsALongArgumentInTheReason) {
    // One letter of a single byte and one of two, so that a limit counted in bytes would fail for
    // the second.
    for (const std::string& letter : {std::string("a"), std::string("ż")}) {
        const std::string arg = "--" + [&] {
            std::string s;
            for (int i = 0; i < 100000; ++i) s += letter;
            return s;
        }();
        auto got = sender::parseOptions({arg});
        ASSERT_FALSE(got.ok());
        const std::string& reason = got.error().reason;
        // With the two-byte letter the reason comes to 16 bytes of text, 2 dashes, 116 bytes of
        // letters and 3 of the ellipsis, 137 in all.
        EXPECT_LT(reason.size(), 200u) << letter;
        std::string want = "nieznana opcja: --";
        // The two dashes count towards the limit: 2 + 58 letters make 60 characters before the
        // ellipsis.
        for (int i = 0; i < 58; ++i) want += letter;
        EXPECT_EQ(reason, want + "…") << letter;
    }
}

}  // namespace
