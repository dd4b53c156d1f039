#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace board {

// One frame as the board received it.
struct DecodedFrame {
    std::uint8_t group = 0;  // 0xFE or 0xFF
    std::uint8_t line = 0;   // the line byte as sent
    std::string text;        // code page 852; a byte that is no display code shows as kUnknownMark
    int unknownCodes = 0;
};

// Shown in place of a byte that is no display code (a small square in code page 852).
inline constexpr char kUnknownMark = static_cast<char>(0xFE);

struct DecoderEvent {
    enum class Kind {
        Frame,      // a whole frame, start to end byte
        Stray,      // bytes outside any frame
        CutShort,   // a frame broken off by the start of a new one
        BadHeader,  // start bytes out of order, or a group byte other than 0xFE and 0xFF
    };
    Kind kind = Kind::Frame;
    DecodedFrame frame;               // for Kind::Frame
    std::vector<std::uint8_t> bytes;  // every byte the event covers, as received
};

// Turns the byte stream of the line back into frames. Bytes may come in pieces of any size.
class FrameDecoder {
  public:
    std::vector<DecoderEvent> feed(std::span<const std::uint8_t> bytes);
    // Reports the bytes outside a frame gathered so far; called when the line falls quiet.
    std::vector<DecoderEvent> flush();

  private:
    enum class State { Idle, Start, Group, Line, Text };
    void take(std::uint8_t byte, std::vector<DecoderEvent>& out);
    void beginFrame(std::vector<DecoderEvent>& out);
    void emit(DecoderEvent::Kind kind, std::vector<DecoderEvent>& out);

    State state_ = State::Idle;
    std::size_t startMatched_ = 0;
    std::vector<std::uint8_t> pending_;
    DecodedFrame frame_;
};

// The two groups of four lines the board shows.
class Board {
  public:
    static constexpr std::size_t kLines = 4;
    // Puts the frame's text on its line; false when group and line are no place on the board.
    bool show(const DecodedFrame& frame);
    // group 0 is 0xFE, group 1 is 0xFF; line 1 to 4.
    const std::string& line(std::size_t group, std::size_t line) const { return lines_[group][line - 1]; }

  private:
    std::string lines_[2][kLines];
};

// The board as lines of UTF-8 text in a box, for the terminal.
std::vector<std::string> renderBoard(const Board& board);
// Bytes as "FA FB FC".
std::string hexText(std::span<const std::uint8_t> bytes);
// One line of the log for an event, in UTF-8.
std::string describe(const DecoderEvent& event);

}  // namespace board
