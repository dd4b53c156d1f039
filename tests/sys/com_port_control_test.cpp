/*
 * Drives the Telnet side of a serial port reached over the network, with plain byte vectors in
 * place of a connection. Bytes from the server go into receive(), which updates the state of the
 * negotiation and appends what must be sent back to a replies vector. The tests then ask whether
 * the four line settings were answered, whether one was refused and whether the port option itself
 * was turned down. Parsing state lives in the object between calls, so input may be split
 * anywhere.
 */
#include "sys/port/com_port_control.h"

#include <gtest/gtest.h>

#include "text/cp852.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace sys::telnet;

// The server's answer to one setting: IAC SB 44 (command + 100) value IAC SE.
Bytes answer(std::uint8_t command, const Bytes& value) {
    // The value is copied as it stands, so a caller that wants a 255 in it must pass it doubled.
    // Baud rate, command 1, is answered as 101.
    Bytes b = {kIac, kSb, kComPortOption, static_cast<std::uint8_t>(command + kServerReplyOffset)};
    for (std::uint8_t v : value) b.push_back(v);
    b.push_back(kIac);
    b.push_back(kSe);
    return b;
}

// A full set of answers that match the request. The rate is four bytes, high byte first: 0x0258 is
// 600.
Bytes agreeing() {
    Bytes b;
    for (const Bytes& part : {answer(kSetBaudRate, {0, 0, 2, 0x58}), answer(kSetDataSize, {8}),
                              answer(kSetParity, {2}), answer(kSetStopSize, {1})})
        b.insert(b.end(), part.begin(), part.end());
    return b;
}

TEST(ComPortControl, AsksForTheBoardsLine) {
    sys::ComPortControl control;
    // Three options in a row: WILL 44 (COM port), WILL 0 (binary) and DO 0, so binary is asked for
    // in both directions.
    EXPECT_EQ(control.greeting(), (Bytes{255, 251, 44, 255, 251, 0, 255, 253, 0}));
    EXPECT_EQ(control.settingsRequest(), (Bytes{255, 250, 44, 1, 0, 0,   2,   0x58, 255, 240,  // 600 baud
                                                255, 250, 44, 2, 8, 255, 240,                  // 8 data bits
                                                255, 250, 44, 3, 2, 255, 240,                  // odd parity
                                                255, 250, 44, 4, 1, 255, 240}));               // 1 stop bit
}

// 255 is IAC, the byte that starts a command, so one in the data goes out twice. Four bytes in
// give five out.
TEST(ComPortControl, DoublesByte255OnlyInData) {
    sys::ComPortControl control;
    Bytes out;
    for (std::uint8_t b : Bytes{0xFA, 0xFF, 0xEE, 0x00}) control.appendData(b, out);
    EXPECT_EQ(out, (Bytes{0xFA, 0xFF, 0xFF, 0xEE, 0x00}));
}

TEST(ComPortControl, TakesTheServersAnswersHoweverTheyArriveInPieces) {
    const Bytes all = agreeing();
    // The answers take 10 + 3 * 7 = 31 bytes, so there are 32 cuts, among them one between IAC and
    // SE and, at both ends, an empty piece. Before the last byte the settings must not count as
    // answered.
    for (std::size_t cut = 0; cut <= all.size(); ++cut) {
        sys::ComPortControl c;
        Bytes replies;
        c.receive(std::span(all).first(cut), replies);
        EXPECT_EQ(c.settingsAnswered(), cut == all.size()) << cut;
        c.receive(std::span(all).subspan(cut), replies);
        EXPECT_TRUE(c.settingsAnswered()) << cut;
        EXPECT_FALSE(c.refusedSetting()) << cut;
        EXPECT_TRUE(replies.empty()) << cut;
    }
}

// An answer with another value still counts as an answer; the difference shows up in
// refusedSetting(), which names the setting, the value received and the one wanted.
TEST(ComPortControl, NamesTheSettingTheServerRefused) {
    struct Case {
        const char* what;
        Bytes parity;
        Bytes baud;
        const char* reason;  // empty: agreed
    } cases[] = {
        {"all agreed", {2}, {0, 0, 2, 0x58}, ""},
        {"no parity instead of odd", {1}, {0, 0, 2, 0x58}, "parzystość 1 zamiast 2"},
        {"9600 baud instead of 600", {2}, {0, 0, 0x25, 0x80}, "prędkość 9600 zamiast 600"},
        {"an answer with a doubled 255", {2}, {0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "prędkość 65535 zamiast 600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sys::ComPortControl control;
        Bytes replies;
        // For the doubled case the value bytes 0 0 FF FF FF FF shrink to 0 0 FF FF, which is
        // 65535. Without undoubling, the value would be six bytes long.
        Bytes in = answer(kSetBaudRate, c.baud);
        for (const Bytes& part :
             {answer(kSetDataSize, {8}), answer(kSetParity, c.parity), answer(kSetStopSize, {1})})
            in.insert(in.end(), part.begin(), part.end());
        control.receive(in, replies);
        ASSERT_TRUE(control.settingsAnswered());
        const auto refused = control.refusedSetting();
        if (*c.reason == '\0') {
            EXPECT_FALSE(refused);
        } else {
            ASSERT_TRUE(refused);
            // The reason comes in code page 852, so it is converted before being compared with the
            // UTF-8 literals of this file.
            EXPECT_EQ(text::cp852ToUtf8(*refused), c.reason);
        }
    }
}

// An unwanted WILL (251) is answered with DONT (254) and an unwanted DO (253) with WONT (252).
// Agreement to an offered option, and any WONT or DONT, gets no reply, since answering those could
// keep both ends replying to each other.
TEST(ComPortControl, RefusesWhatItDidNotAskFor) {
    struct Case {
        const char* what;
        Bytes in;
        Bytes replies;
        bool comPortRefused;
    } cases[] = {
        {"the server agrees to what was offered", {255, 253, 44, 255, 253, 0, 255, 251, 0}, {}, false},
        {"echo and terminal type offered and asked for",
         {255, 251, 1, 255, 253, 24, 255, 251, 3},
         {255, 254, 1, 255, 252, 24, 255, 254, 3},
         false},
        {"refusals need no answer", {255, 252, 1, 255, 254, 24, 255, 254, 0}, {}, false},
        {"the COM port option refused", {255, 254, 44}, {}, true},
        {"other commands and data are dropped", {'A', 255, 255, 255, 241, 255, 249, 0x0D}, {}, false},
        {"a subnegotiation of another option", {255, 250, 24, 1, 255, 240}, {}, false},
        {"a notice of the modem lines", {255, 250, 44, 107, 0, 255, 240}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sys::ComPortControl control;
        Bytes replies;
        control.receive(c.in, replies);
        EXPECT_EQ(replies, c.replies);
        EXPECT_EQ(control.comPortRefused(), c.comPortRefused);
        // None of these inputs holds an answer to a setting, not even the modem line notice, which
        // uses the same option with command 107.
        EXPECT_FALSE(control.settingsAnswered());
    }
}

TEST(ComPortControl, AnEndlessSubnegotiationKeepsNoMoreThanItCanUse) {
    sys::ComPortControl control;
    Bytes replies;
    Bytes in = {255, 250, 44, 101};
    // The size includes the four bytes already there, so 99,996 value bytes follow the baud rate
    // command with no end in sight.
    in.resize(100'000, 7);
    control.receive(in, replies);
    control.receive(Bytes{255, 240}, replies);
    EXPECT_TRUE(replies.empty());
    // The overlong answer must leave the parser ready for the next one: a normal set sent
    // afterwards is still taken in full.
    control.receive(agreeing(), replies);
    EXPECT_TRUE(control.settingsAnswered());
}

TEST(ComPortControl, ReadsNothingMoreOnceTheServerCompressesUnasked) {
    // IAC SB COMPRESS2 IAC SE starts compressed data; what follows (here no compressed data at all) is not
    // read, whether it comes at once or a byte at a time.
    Bytes all = {255, 250, 86, 255, 240, 'x', 'y'};
    const Bytes answers = agreeing();
    // These answers would complete the settings if they were read, so settingsAnswered() staying
    // false shows that input after the switch is ignored.
    all.insert(all.end(), answers.begin(), answers.end());
    for (const bool bytewise : {false, true}) {
        SCOPED_TRACE(bytewise ? "a byte at a time" : "at once");
        sys::ComPortControl c;
        Bytes replies;
        if (bytewise)
            for (std::size_t i = 0; i < all.size(); ++i) c.receive(std::span(all).subspan(i, 1), replies);
        else
            c.receive(all, replies);
        EXPECT_FALSE(c.settingsAnswered());
        EXPECT_TRUE(replies.empty());
    }
}

}  // namespace
