#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tv {

// One input as the terminal library delivers it: a function-key code (the library's KEY_ numbers)
// or a typed Unicode character.
struct TermInput {
    bool functionKey = false;
    std::uint32_t code = 0;

    static TermInput key(int keyCode) { return {true, static_cast<std::uint32_t>(keyCode)}; }
    static TermInput character(char32_t ch) { return {false, static_cast<std::uint32_t>(ch)}; }
};

// The BIOS key word of one input taken on its own, or kbNoKey when the program has no use for it.
// Esc is reported as kbEsc here; the Alt prefix is the decoder's business.
std::uint16_t keyWordFor(TermInput in);

// Turns the terminal's inputs into BIOS key words. Alt+letter arrives as Esc followed by the letter, and
// escape sequences the terminal library does not know arrive byte by byte: both are sorted out here, the
// unknown sequences dropped whole. While pending() the caller reads the next input with a short time-out
// and calls timedOut() when none came.
class KeyDecoder {
  public:
    // The key words the input completes (none, one, or two when a pending prefix turns out to stand alone).
    std::vector<std::uint16_t> feed(TermInput in);
    std::vector<std::uint16_t> timedOut();
    bool pending() const { return state_ != State::Idle; }
    // Inside an escape sequence the terminal library did not know, whose remaining bytes may still be on
    // the way. After Esc alone (or Esc O) the library has already waited its Esc delay for more input, so
    // whatever belongs to that key is in hand and waiting again would only slow Esc down.
    bool inUnknownSequence() const { return state_ == State::Csi; }

    // A key whose code the terminal library hands out only at run time (extended key names).
    void bind(int keyCode, std::uint16_t word) { extra_[keyCode] = word; }

  private:
    enum class State { Idle, Escape, Csi, Ss3 };

    void idle(TermInput in, std::vector<std::uint16_t>& out);
    std::uint16_t wordOf(TermInput in) const;

    State state_ = State::Idle;
    std::unordered_map<int, std::uint16_t> extra_;
};

}  // namespace tv
