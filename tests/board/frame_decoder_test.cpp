/*
 * Runs byte streams through the decoder for the display link and checks the events it reports,
 * then shows decoded frames on the board model. Valid streams come from display::EncodeFrame, so
 * sender and receiver are tested against each other, while malformed ones are spelled out in
 * bytes. decodeAll() turns events into short strings, which lets the tables compare whole results.
 * The board test takes decoded frames, stores their lines by group and checks the drawn rows.
 */
#include "board/frame_decoder.h"

#include <gtest/gtest.h>

#include "display/display_link.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;
using Bytes = std::vector<std::uint8_t>;
using Kind = board::DecoderEvent::Kind;

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// What the decoder made of a stream, in one line per event: kind, then group, line and text of a frame.
std::vector<std::string> decodeAll(const Bytes& stream, std::size_t piece) {
    // One decoder serves the whole stream, so a frame split between two reads has to survive from
    // one feed() to the next. The piece size must be above zero, or the loop would not advance.
    board::FrameDecoder d;
    std::vector<board::DecoderEvent> events;
    for (std::size_t i = 0; i < stream.size(); i += piece) {
        // The last piece may be shorter; subspan must not reach past the end of the stream.
        auto got = d.feed(std::span(stream).subspan(i, std::min(piece, stream.size() - i)));
        events.insert(events.end(), got.begin(), got.end());
    }
    // Marks the end of the stream; whatever it still reports comes after the events of the feeds.
    auto rest = d.flush();
    events.insert(events.end(), rest.begin(), rest.end());
    std::vector<std::string> out;
    for (const auto& e : events) {
        switch (e.kind) {
            case Kind::Frame:
                // Group and line are printed in decimal, so the group bytes FE and FF appear as
                // 254 and 255.
                out.push_back("frame " + std::to_string(e.frame.group) + " " + std::to_string(e.frame.line) +
                              " " + e.frame.text);
                break;
            case Kind::Stray:
                out.push_back("stray " + board::hexText(e.bytes));
                break;
            case Kind::CutShort:
                out.push_back("cut " + board::hexText(e.bytes));
                break;
            case Kind::BadHeader:
                out.push_back("bad " + board::hexText(e.bytes));
                break;
        }
    }
    return out;
}

TEST(FrameDecoder, ReadsBackWhatTheLinkSends) {
    const std::string polish(std::string("ŻÓŁĆ ĄĘŃŚŹ"_cp));
    struct Case {
        const char* what;
        Bytes stream;
        std::vector<std::string> events;
    } cases[] = {
        {"one frame", display::EncodeFrame(1, "APTEKA NR 5"), {"frame 254 1 APTEKA NR 5"}},
        {"own duty line", display::EncodeFrame(52, "24H: 0-9!?@"), {"frame 255 2 24H: 0-9!?@"}},
        {"Polish capitals", display::EncodeFrame(3, polish), {"frame 254 3 " + polish}},
        {"empty text", display::EncodeFrame(4, ""), {"frame 254 4 "}},
        {"small letters were never sent", display::EncodeFrame(1, "Apteka"), {"frame 254 1 A"}},
        {"frames back to back",
         concat({display::EncodeFrame(1, "A"), display::EncodeFrame(51, "B")}),
         {"frame 254 1 A", "frame 255 1 B"}},
        {"a line byte that looks like a start byte", display::EncodeFrame(44, "X"), {"frame 255 250 X"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same whichever way the bytes are split into reads.
        for (std::size_t piece : {1u, 3u, 1000u}) EXPECT_EQ(decodeAll(c.stream, piece), c.events) << piece;
    }
}

TEST(FrameDecoder, ReportsMalformedBytes) {
    // A good frame placed after the bad bytes shows that the decoder finds its way back and loses
    // nothing of the next frame.
    const Bytes a = display::EncodeFrame(1, "A");
    // A frame is FA FB FC FD, a group of FE or FF, a line byte, the text and EE. An FA inside an
    // unfinished frame cuts it and starts the next one, while any other wrong start or group byte
    // is reported together with the bytes before it.
    struct Case {
        const char* what;
        Bytes stream;
        std::vector<std::string> events;
    } cases[] = {
        {"bytes before a frame", concat({{0x41, 0x42}, a}), {"stray 41 42", "frame 254 1 A"}},
        {"bytes after a frame", concat({a, {0x00}}), {"frame 254 1 A", "stray 00"}},
        {"a frame cut short by a new one",
         concat({{0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0x01, 0x42}, a}),
         {"cut FA FB FC FD FE 01 42", "frame 254 1 A"}},
        {"cut in its start bytes", concat({{0xFA, 0xFB}, a}), {"cut FA FB", "frame 254 1 A"}},
        {"start bytes out of order", concat({{0xFA, 0xFC}, a}), {"bad FA FC", "frame 254 1 A"}},
        {"unknown group",
         concat({{0xFA, 0xFB, 0xFC, 0xFD, 0x01}, a}),
         {"bad FA FB FC FD 01", "frame 254 1 A"}},
        {"an end byte alone", {0xEE}, {"stray EE"}},
        {"a frame never finished is not reported until it is cut", {0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0x01}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t piece : {1u, 1000u}) EXPECT_EQ(decodeAll(c.stream, piece), c.events) << piece;
    }
}

TEST(FrameDecoder, MarksBytesThatAreNoDisplayCode) {
    board::FrameDecoder d;
    // The codes 05 and F0 stand between A and B. Each becomes one mark and adds one to the count,
    // and the frame is still delivered, with its raw bytes kept from FA to EE.
    const Bytes stream = {0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0x02, 0x41, 0x05, 0xF0, 0x42, 0xEE};
    auto events = d.feed(stream);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].frame.text, std::string("A") + board::kUnknownMark + board::kUnknownMark + "B");
    EXPECT_EQ(events[0].frame.unknownCodes, 2);
    EXPECT_EQ(events[0].bytes, stream);
    EXPECT_EQ(board::describe(events[0]),
              "ramka FE 02 \"A■■B\" (nieznane kody: 2): FA FB FC FD FE 02 41 05 F0 42 EE");
}

TEST(Board, ShowsEachGroupsFourLinesAndIgnoresOtherLines) {
    board::Board b;
    // A fresh decoder for each frame keeps the calls independent; at(0) throws if no event came
    // out, and the frame is returned by value, so it outlives the decoder.
    auto frameOf = [](std::uint8_t line, const std::string& text) {
        board::FrameDecoder d;
        return d.feed(display::EncodeFrame(line, text)).at(0).frame;
    };
    EXPECT_TRUE(b.show(frameOf(1, "APTEKA NR 1")));
    EXPECT_TRUE(b.show(frameOf(4, "DO 8 RANO")));
    EXPECT_TRUE(b.show(frameOf(51, "WLASNY")));
    EXPECT_TRUE(b.show(frameOf(1, "APTEKA NR 2")));  // a line is replaced
    EXPECT_FALSE(b.show(frameOf(5, "X")));
    EXPECT_FALSE(b.show(frameOf(10, "Y")));  // line byte 216
    // The group is an index here, 0 for FE and 1 for FF, while lines count from one; a line that
    // was not sent reads as empty.
    EXPECT_EQ(b.line(0, 1), "APTEKA NR 2");
    EXPECT_EQ(b.line(0, 4), "DO 8 RANO");
    EXPECT_EQ(b.line(1, 1), "WLASNY");
    EXPECT_EQ(b.line(0, 2), "");

    auto rows = board::renderBoard(b);
    // Each group takes a heading and four lines, so two groups fill 10 of the 13 rows: 1 to 5 and
    // 7 to 11.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[2], "║ 1 APTEKA NR 2                              ║");
    EXPECT_EQ(rows[8], "║ 1 WLASNY                                   ║");
    // The length counts bytes: the frame character takes three in UTF-8 and the ten characters
    // after it one each.
    EXPECT_EQ(rows[1].substr(0, 13), "║ grupa FE ");
    EXPECT_EQ(rows[7].substr(0, 13), "║ grupa FF ");
}

}  // namespace
