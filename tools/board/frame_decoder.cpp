/*
 * Bytes from the line are turned into events one at a time by a state machine: take() moves
 * through start bytes, group, line and text, and emit() closes an event and returns to Idle.
 * pending_ holds the raw bytes since the last event and frame_ what has been decoded of them, and
 * both last from one feed() to the next. Whole frames are then put on a Board by their group and
 * line. The functions at the end turn a board or an event into UTF-8 text.
 */
#include "board/frame_decoder.h"

#include <algorithm>
#include <cstdio>

#include "display/display_code.h"
#include "display/display_link.h"
#include "text/cp852.h"

namespace board {

using display::kFrameEnd;
using display::kFrameStart;
using display::kGroupFirst;
using display::kGroupSecond;

// Moves the gathered bytes into an event and resets the decoder. A moved-from vector has no
// promised content, hence the clear(). Only a whole frame passes on its decoded part; for the
// other kinds it is dropped and the raw bytes remain.
void FrameDecoder::emit(DecoderEvent::Kind kind, std::vector<DecoderEvent>& out) {
    DecoderEvent event;
    event.kind = kind;
    event.bytes = std::move(pending_);
    if (kind == DecoderEvent::Kind::Frame) event.frame = std::move(frame_);
    out.push_back(std::move(event));
    pending_.clear();
    frame_ = {};
    state_ = State::Idle;
}

// emit() empties pending_ and sets Idle, so the new start byte has to be stored after it, or it
// would go out with the old event.
void FrameDecoder::beginFrame(std::vector<DecoderEvent>& out) {
    if (!pending_.empty()) {
        // What came before this start byte was no whole frame.
        emit(state_ == State::Idle ? DecoderEvent::Kind::Stray : DecoderEvent::Kind::CutShort, out);
    }
    pending_.push_back(kFrameStart[0]);
    startMatched_ = 1;
    state_ = State::Start;
}

void FrameDecoder::take(std::uint8_t byte, std::vector<DecoderEvent>& out) {
    // The first start byte never occurs inside a frame except as its line byte, so it always begins anew.
    if (byte == kFrameStart[0] && state_ != State::Line) {
        beginFrame(out);
        return;
    }
    // Stored before the switch, so that the end byte or the offending byte is part of the event
    // that emit() makes.
    pending_.push_back(byte);
    switch (state_) {
        case State::Idle:
            break;
        case State::Start:
            // startMatched_ counts the start bytes seen and so is also the index of the next one
            // expected.
            if (byte != kFrameStart[startMatched_]) {
                emit(DecoderEvent::Kind::BadHeader, out);
            } else if (++startMatched_ == std::size(kFrameStart)) {
                state_ = State::Group;
            }
            break;
        case State::Group:
            if (byte != kGroupFirst && byte != kGroupSecond) {
                emit(DecoderEvent::Kind::BadHeader, out);
            } else {
                frame_.group = byte;
                state_ = State::Line;
            }
            break;
        case State::Line:
            // Any value is accepted here, even one that equals the first start byte; Board::show
            // checks the range.
            frame_.line = byte;
            state_ = State::Text;
            break;
        case State::Text:
            // The end byte is tested before the display codes and so never becomes text. Each
            // other byte adds one character, known or not, which keeps the columns in place.
            if (byte == kFrameEnd) {
                emit(DecoderEvent::Kind::Frame, out);
            } else if (auto ch = display::fromDisplayCode(byte)) {
                frame_.text += *ch;
            } else {
                frame_.text += kUnknownMark;
                ++frame_.unknownCodes;
            }
            break;
    }
}

std::vector<DecoderEvent> FrameDecoder::feed(std::span<const std::uint8_t> bytes) {
    std::vector<DecoderEvent> out;
    for (std::uint8_t b : bytes) take(b, out);
    return out;
}

std::vector<DecoderEvent> FrameDecoder::flush() {
    std::vector<DecoderEvent> out;
    // Outside Idle nothing is reported: a frame half read stays pending over the pause and goes on
    // with the next byte.
    if (state_ == State::Idle && !pending_.empty()) emit(DecoderEvent::Kind::Stray, out);
    return out;
}

bool Board::show(const DecodedFrame& frame) {
    std::size_t group = frame.group == kGroupFirst ? 0 : 1;
    // Lines count from 1, so 0 has to be refused before the subtraction below, which would
    // otherwise index outside the array.
    if (frame.line < 1 || frame.line > kLines) return false;
    lines_[group][frame.line - 1] = frame.text;
    return true;
}

namespace {

constexpr std::size_t kMinWidth = 40;

// The box characters take several bytes in UTF-8, so the string constructor that repeats one char
// cannot be used.
std::string repeat(const char* glyph, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += glyph;
    return s;
}

}  // namespace

// Widths are measured on the code page 852 text, where one byte is one column. Lengths taken after
// the conversion to UTF-8 would be too large for Polish letters and would shift the right border.
std::vector<std::string> renderBoard(const Board& board) {
    std::size_t width = kMinWidth;
    for (std::size_t g = 0; g < 2; ++g)
        for (std::size_t l = 1; l <= Board::kLines; ++l) width = std::max(width, board.line(g, l).size());
    // Each row: a line number, a blank, the text padded to the width.
    const std::size_t inner = width + 4;
    std::vector<std::string> rows;
    rows.push_back("╔" + repeat("═", inner) + "╗");
    const char* titles[] = {" grupa FE ", " grupa FF "};
    for (std::size_t g = 0; g < 2; ++g) {
        if (g > 0) rows.push_back("╟" + repeat("─", inner) + "╢");
        // Each title is 10 characters long, and inner is at least 44, so the subtraction cannot go
        // below zero.
        rows.push_back("║" + std::string(titles[g]) + std::string(inner - 10, ' ') + "║");
        for (std::size_t l = 1; l <= Board::kLines; ++l) {
            const std::string& text = board.line(g, l);
            rows.push_back("║ " + std::to_string(l) + " " + text::cp852ToUtf8(text) +
                           std::string(width - text.size(), ' ') + " ║");
        }
    }
    rows.push_back("╚" + repeat("═", inner) + "╝");
    return rows;
}

std::string hexText(std::span<const std::uint8_t> bytes) {
    std::string s;
    char buf[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        if (!s.empty()) s += ' ';
        s += buf;
    }
    return s;
}

std::string describe(const DecoderEvent& event) {
    switch (event.kind) {
        case DecoderEvent::Kind::Frame: {
            const std::uint8_t head[] = {event.frame.group, event.frame.line};
            std::string s = "ramka " + hexText(head) + " \"" + text::cp852ToUtf8(event.frame.text) + "\"";
            if (event.frame.unknownCodes > 0)
                s += " (nieznane kody: " + std::to_string(event.frame.unknownCodes) + ")";
            return s + ": " + hexText(event.bytes);
        }
        case DecoderEvent::Kind::Stray:
            return "bajty poza ramką: " + hexText(event.bytes);
        case DecoderEvent::Kind::CutShort:
            return "ramka urwana przez nową: " + hexText(event.bytes);
        case DecoderEvent::Kind::BadHeader:
            return "zły nagłówek ramki: " + hexText(event.bytes);
    }
    return {};
}

}  // namespace board
