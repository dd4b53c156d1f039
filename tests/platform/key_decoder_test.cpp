#include "tv/platform/ncurses/key_decoder.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include <string>
#include <vector>

#include "tv/core/keys.h"

namespace {

using tv::TermInput;
using Words = std::vector<std::uint16_t>;

TermInput ch(char32_t c) {
    return TermInput::character(c);
}
TermInput key(int k) {
    return TermInput::key(k);
}

// Names the kind as well as the number, since a character and a function key may share a code.
std::string describe(TermInput in) {
    return (in.functionKey ? "key " : "char ") + std::to_string(in.code);
}

// A word holds the scan code in its high byte and the character in its low byte: 'a' is scan code
// 0x1E with 0x61, so 0x1E61. Several inputs may share one word, as KEY_ENTER, line feed and
// carriage return do.
TEST(KeyWordFor, KeysTheProgramUses) {
    struct Case {
        TermInput in;
        std::uint16_t word;
    } cases[] = {
        {key(KEY_F(1)), tv::kbF1},
        {key(KEY_F(2)), tv::kbF2},
        {key(KEY_F(3)), tv::kbF3},
        {key(KEY_F(6)), tv::kbF6},
        {key(KEY_F(10)), tv::kbF10},
        {key(KEY_F(18)), tv::kbShiftF6},
        {key(KEY_DC), tv::kbDel},
        {key(KEY_IC), tv::kbIns},
        {key(KEY_HOME), tv::kbHome},
        {key(KEY_END), tv::kbEnd},
        {key(KEY_PPAGE), tv::kbPgUp},
        {key(KEY_NPAGE), tv::kbPgDn},
        {key(KEY_UP), tv::kbUp},
        {key(KEY_DOWN), tv::kbDown},
        {key(KEY_LEFT), tv::kbLeft},
        {key(KEY_RIGHT), tv::kbRight},
        {key(KEY_BTAB), tv::kbShiftTab},
        {key(KEY_BACKSPACE), tv::kbBack},
        {key(KEY_ENTER), tv::kbEnter},
        {ch('\n'), tv::kbEnter},
        {ch('\r'), tv::kbEnter},
        {ch('\t'), tv::kbTab},
        {ch(0x7F), tv::kbBack},
        {ch(0x08), tv::kbBack},
        {ch(0x1B), tv::kbEsc},
        {ch('a'), 0x1E61},
        {ch('A'), 0x1E41},
        {ch('z'), 0x2C7A},
        {ch('1'), 0x0231},
        {ch('0'), 0x0B30},
        {ch(' '), tv::kbSpace},
        {ch('.'), 0x342E},
        {ch('/'), 0x002F},
        // Ctrl+letter: the control character with the letter's scan code.
        {ch(0x19), 0x1519},
        {ch(0x03), 0x2E03},
        {ch(0x01), 0x1E01},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::keyWordFor(c.in), c.word) << describe(c.in);
}

// Each row is a run of ten scan codes shifted into the high byte. With n = 5, KEY_F(18) is
// Shift-F6: 0x54 + 5 = 0x59, giving 0x5900.
TEST(KeyWordFor, FunctionKeyRowsRunOnFromTheirFirstCode) {
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(tv::keyWordFor(key(KEY_F(1 + n))), (0x3B + n) << 8) << "F" << n + 1;
        EXPECT_EQ(tv::keyWordFor(key(KEY_F(13 + n))), (0x54 + n) << 8) << "Shift-F" << n + 1;
    }
}

// All 18 letters are listed because no fixed distance links small and capital: ą and Ą are one
// apart, ć and Ć nine. The high byte stays zero.
TEST(KeyWordFor, PolishLettersBecomeTheirCodePageByteWithoutScanCode) {
    struct Case {
        char32_t letter;
        std::uint16_t word;
    } cases[] = {{U'ą', 0x00A5}, {U'ć', 0x0086}, {U'ę', 0x00A9}, {U'ł', 0x0088}, {U'ń', 0x00E4},
                 {U'ó', 0x00A2}, {U'ś', 0x0098}, {U'ź', 0x00AB}, {U'ż', 0x00BE}, {U'Ą', 0x00A4},
                 {U'Ć', 0x008F}, {U'Ę', 0x00A8}, {U'Ł', 0x009D}, {U'Ń', 0x00E3}, {U'Ó', 0x00E0},
                 {U'Ś', 0x0097}, {U'Ź', 0x008D}, {U'Ż', 0x00BD}};
    for (const auto& c : cases) EXPECT_EQ(tv::keyWordFor(ch(c.letter)), c.word) << std::to_string(c.letter);
}

TEST(KeyWordFor, InputsWithoutUseAreDropped) {
    const TermInput dropped[] = {
        ch(0x85) /* C1 control */,
        ch(0x00),
        ch(0x1C),
        ch(0x1F),
        ch(0xD800) /* a surrogate */,
        ch(0xFFFD) /* the replacement character: a decoding failure, not a typed one */,
        ch(0x110000),
        key(KEY_F(60)),
        key(KEY_MOUSE),
        key(0x7FFF),
    };
    for (const auto& in : dropped) EXPECT_EQ(tv::keyWordFor(in), tv::kbNoKey) << describe(in);
}

// Typed, but the code page has no byte for it: the input line says so instead of losing it unseen.
TEST(KeyWordFor, CharactersTheCodePageCannotHoldAreReportedNotDropped) {
    const TermInput foreign[] = {ch(U'€'), ch(U'日'), ch(0x1F600) /* an emoji */,
                                 ch(0x0301) /* a combining acute accent */, ch(0x10FFFF)};
    for (const auto& in : foreign) EXPECT_EQ(tv::keyWordFor(in), tv::kbUnknownChar) << describe(in);
    EXPECT_EQ(tv::kbUnknownChar & 0xFF, 0) << "no character byte: no view takes it as text";
}

// Dashes a keyboard layout or a paste gives ("20:00–8:00") are typed as the hyphen the code page has.
TEST(KeyWordFor, TypographicDashesAreTypedAsAHyphen) {
    const std::uint16_t hyphen = tv::keyWordFor(ch(U'-'));
    ASSERT_EQ(hyphen & 0xFF, '-');
    for (char32_t dash : {U'\u2010', U'\u2013', U'\u2014', U'\u2015', U'\u2212'})
        EXPECT_EQ(tv::keyWordFor(ch(dash)), hyphen) << std::to_string(dash);
    EXPECT_EQ(tv::keyWordFor(ch(U'\u2016')), tv::kbUnknownChar) << "a double vertical line is no dash";
}

struct SequenceCase {
    const char* name;
    std::vector<TermInput> inputs;
    bool pauseAtEnd;  // the short wait after the last input ran out
    // The words of the whole row in order, not one for each input.
    Words words;
};

// Loops over each result because one input can release two words: in Esc O Enter, the O stays
// undecided until Enter arrives, which then yields Alt-O and Enter.
Words run(tv::KeyDecoder& decoder, const SequenceCase& c) {
    Words out;
    for (const auto& in : c.inputs)
        for (auto w : decoder.feed(in)) out.push_back(w);
    if (c.pauseAtEnd)
        for (auto w : decoder.timedOut()) out.push_back(w);
    return out;
}

// Several rows end with an ordinary key to show where the swallowing stops: after Esc [ 2 0 0 ~
// the letter a must come out as 0x1E61, with nothing before it. An input that breaks a sequence is
// not lost either; a new Esc opens a new prefix, so Esc [ 1 Esc w gives Alt-W.
TEST(KeyDecoder, EscapePrefixAndUnknownSequences) {
    const SequenceCase cases[] = {
        {"Esc alone after the pause", {ch(0x1B)}, true, {tv::kbEsc}},
        {"Esc waits for the pause", {ch(0x1B)}, false, {}},
        {"Alt-X", {ch(0x1B), ch('x')}, false, {tv::kbAltX}},
        {"Alt with a capital", {ch(0x1B), ch('X')}, false, {tv::kbAltX}},
        {"Alt-1", {ch(0x1B), ch('1')}, false, {0x7800}},
        {"Alt-0", {ch(0x1B), ch('0')}, false, {0x8100}},
        {"Esc Esc", {ch(0x1B), ch(0x1B)}, true, {tv::kbEsc, tv::kbEsc}},
        {"Esc then a decoded key", {ch(0x1B), key(KEY_F(2))}, false, {tv::kbF2}},
        {"Alt with a Polish letter has no word", {ch(0x1B), ch(U'ą')}, false, {}},
        {"Alt with punctuation has no word", {ch(0x1B), ch('.'), ch('a')}, false, {0x1E61}},
        {"Alt-O alone", {ch(0x1B), ch('O')}, true, {tv::kbAltO}},
        {"Alt-O then Enter", {ch(0x1B), ch('O'), ch('\r')}, false, {tv::kbAltO, tv::kbEnter}},
        {"unknown SS3 key", {ch(0x1B), ch('O'), ch('P'), ch('b')}, false, {0x3062}},
        {"bracketed paste start",
         {ch(0x1B), ch('['), ch('2'), ch('0'), ch('0'), ch('~'), ch('a')},
         false,
         {0x1E61}},
        {"SGR mouse report the library did not take",
         {ch(0x1B), ch('['), ch('<'), ch('0'), ch(';'), ch('5'), ch(';'), ch('3'), ch('M'), ch('q')},
         false,
         {0x1071}},
        {"Ctrl-Left of another terminal", {ch(0x1B), ch('['), ch('1'), ch(';'), ch('5'), ch('D')}, true, {}},
        {"sequence cut short by a pause", {ch(0x1B), ch('['), ch('1')}, true, {}},
        {"sequence broken by a decoded key", {ch(0x1B), ch('['), ch('1'), key(KEY_UP)}, false, {tv::kbUp}},
        {"sequence broken by Enter", {ch(0x1B), ch('['), ch('\r')}, false, {tv::kbEnter}},
        {"sequence broken by Esc", {ch(0x1B), ch('['), ch('1'), ch(0x1B), ch('w')}, false, {tv::kbAltW}},
        {"long parameter run",
         {ch(0x1B), ch('['), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'),
          ch('1'), ch('1'), ch('1'), ch('~'), ch('z')},
         false,
         {0x2C7A}},
        {"stray bytes among keys", {ch(0x85), ch('a'), ch(0xFFFD), ch('\t')}, false, {0x1E61, tv::kbTab}},
    };
    for (const auto& c : cases) {
        // A new decoder for each row, since a row such as "Esc waits for the pause" leaves its
        // prefix open and would change the next one.
        tv::KeyDecoder decoder;
        EXPECT_EQ(run(decoder, c), c.words) << c.name;
        // Checked only after a pause, because a row without one may rightly end with an open
        // prefix.
        if (c.pauseAtEnd) {
            EXPECT_FALSE(decoder.pending()) << c.name;
        }
    }
}

TEST(KeyDecoder, PendingOnlyWhileAPrefixIsOpen) {
    tv::KeyDecoder decoder;
    EXPECT_FALSE(decoder.pending());
    decoder.feed(ch(0x1B));
    EXPECT_TRUE(decoder.pending());
    decoder.feed(ch('['));
    EXPECT_TRUE(decoder.pending());
    // A letter ends an Esc [ sequence, so the a fed next is a plain key again and a late timeout
    // has nothing to release.
    decoder.feed(ch('A'));
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(decoder.feed(ch('a')), Words{0x1E61});
    EXPECT_TRUE(decoder.timedOut().empty());
}

// The backend waits for more input only inside a sequence the terminal library did not know; after Esc
// alone the library has waited already, and a second wait would make Esc twice as slow.
TEST(KeyDecoder, OnlyAnUnknownSequenceWaitsForMoreBytes) {
    struct Case {
        const char* name;
        std::vector<tv::TermInput> inputs;
        bool waits;
    };
    const Case cases[] = {
        {"Esc alone", {ch(0x1B)}, false},
        {"Esc O, maybe Alt-O", {ch(0x1B), ch('O')}, false},
        {"Esc [ opens a sequence", {ch(0x1B), ch('[')}, true},
        {"parameters of a sequence", {ch(0x1B), ch('['), ch('1'), ch(';')}, true},
        {"a finished sequence", {ch(0x1B), ch('['), ch('1'), ch('~')}, false},
        {"a plain letter", {ch('a')}, false},
    };
    for (const auto& c : cases) {
        tv::KeyDecoder decoder;
        for (const auto& in : c.inputs) decoder.feed(in);
        EXPECT_EQ(decoder.inUnknownSequence(), c.waits) << c.name;
        // The reverse does not hold: after Esc alone the decoder is pending, yet it is not in an
        // unknown sequence.
        if (c.waits) {
            EXPECT_TRUE(decoder.pending()) << c.name;
        }
    }
}

TEST(KeyDecoder, EveryAltLetterGivesItsScanCodeWord) {
    for (char c = 'a'; c <= 'z'; ++c) {
        tv::KeyDecoder decoder;
        decoder.feed(ch(0x1B));
        // The word must come at once, without timedOut. That works for small o as well, since only
        // a capital O after Esc may open a longer sequence.
        Words words = decoder.feed(ch(static_cast<char32_t>(c)));
        ASSERT_EQ(words.size(), 1u) << c;
        EXPECT_EQ(words[0], tv::altKeyFor(c)) << c;
        // The way back gives the capital: for x, 'x' - 'a' + 'A' is 'X'.
        EXPECT_EQ(tv::altLetterOf(words[0]), c - 'a' + 'A') << c;
    }
}

TEST(KeyDecoder, KeysBoundAtRunTimeTakePrecedence) {
    tv::KeyDecoder decoder;
    // Lies above KEY_MAX, so no curses key constant has it. Before bind it gives no word,
    // afterwards the bound one, and codes that were not bound, such as KEY_F(18), keep their usual
    // words.
    constexpr int ctrlLeftCode = 0x3000;
    EXPECT_TRUE(decoder.feed(key(ctrlLeftCode)).empty());
    decoder.bind(ctrlLeftCode, tv::kbCtrlLeft);
    EXPECT_EQ(decoder.feed(key(ctrlLeftCode)), Words{tv::kbCtrlLeft});
    EXPECT_EQ(decoder.feed(key(KEY_F(18))), Words{tv::kbShiftF6});
}

}  // namespace
