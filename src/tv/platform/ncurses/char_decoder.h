#pragma once

#include <cwchar>
#include <string>

namespace tv {

// Turns the bytes typed on the terminal into characters in the encoding of the locale in force (LC_CTYPE).
// A byte that cannot start or continue a character there is dropped on its own, and the bytes after it are
// read afresh: the terminal library's own reading drops the bad sequence together with up to 15 bytes
// after it, which in a plain C locale loses the rest of every burst typed with a Polish letter in it.
class CharDecoder {
  public:
    // The characters the byte completes (none while a character is still incomplete).
    std::u32string feed(unsigned char byte);
    // True while the bytes of an incomplete character wait for the rest.
    bool pending() const { return !bytes_.empty(); }
    // Nothing more came: the incomplete character's first byte is dropped and the rest read again.
    std::u32string flush();

  private:
    // Decodes as much of bytes_ as it can, dropping bad bytes one at a time; with atEnd the bytes left
    // can get no more, so an incomplete character is dropped too.
    std::u32string decode(bool atEnd);

    std::string bytes_;
};

}  // namespace tv
