// The terminal key decoder fed any run of terminal inputs, pauses and run-time key bindings.

#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "tv/platform/ncurses/key_decoder.h"

namespace {

// Reads the input as a little program: each step a tag byte and its operands.
class Steps {
  public:
    Steps(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    std::uint32_t take(int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes && pos_ < size_; ++i) v = (v << 8) | data_[pos_++];
        return v;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

void checkWords(const std::vector<std::uint16_t>& words) {
    FUZZ_CHECK(words.size() <= 2);
    for (std::uint16_t w : words) FUZZ_CHECK(w != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tv::KeyDecoder decoder;
    Steps steps(data, size);
    while (!steps.done()) {
        const std::uint32_t tag = steps.take(1);
        tv::TermInput in;
        switch (tag % 5) {
            case 0:
                in = tv::TermInput::character(steps.take(1));
                break;
            case 1:
                in = tv::TermInput::character(steps.take(3) % 0x110000);
                break;
            case 2:
                in = tv::TermInput::key(static_cast<int>(steps.take(2) % 0x400));
                break;
            case 3: {
                checkWords(decoder.timedOut());
                FUZZ_CHECK(!decoder.pending());
                continue;
            }
            default: {
                const auto code = static_cast<int>(steps.take(2) % 0x400);
                decoder.bind(code, static_cast<std::uint16_t>(steps.take(2)));
                continue;
            }
        }
        const bool wasPending = decoder.pending();
        const auto words = decoder.feed(in);
        checkWords(words);
        if (!wasPending) {
            FUZZ_CHECK(words.size() <= 1);
            // A plain typed character on its own is always one key carrying that character.
            if (!in.functionKey && in.code >= 0x20 && in.code < 0x7F) {
                FUZZ_CHECK(words.size() == 1 && (words[0] & 0xFF) == in.code);
                FUZZ_CHECK(!decoder.pending());
            }
        }
    }
    // A pause always settles the decoder.
    checkWords(decoder.timedOut());
    FUZZ_CHECK(!decoder.pending());

    // A fresh decoder agrees with the key table for any single input but Esc.
    Steps again(data, size);
    while (!again.done()) {
        const std::uint32_t tag = again.take(1);
        const tv::TermInput in = tag & 1 ? tv::TermInput::key(static_cast<int>(again.take(2) % 0x400))
                                         : tv::TermInput::character(again.take(3) % 0x110000);
        if (!in.functionKey && in.code == 0x1B) continue;
        tv::KeyDecoder fresh;
        const auto words = fresh.feed(in);
        const std::uint16_t word = tv::keyWordFor(in);
        FUZZ_CHECK(words == (word ? std::vector<std::uint16_t>{word} : std::vector<std::uint16_t>{}));
    }
    return 0;
}
