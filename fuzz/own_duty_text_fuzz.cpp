// The own-duty text reader and its write round trip.

#include <cstdint>

#include "display/own_duty_text.h"
#include "fuzz_support.h"
#include "sys/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile file(display::kOwnDutyFile);
    const std::string_view bytes = fuzz::bytesOf(data, size);
    file.write(bytes);

    const auto text = display::ReadOwnDutyText(file.path());
    FUZZ_CHECK(text.ok());

    // The first four lines of the file, the missing ones empty.
    const auto lines = sys::splitTextLines(bytes);
    for (std::size_t i = 0; i < display::kOwnDutyLines; ++i) {
        FUZZ_CHECK(fuzz::isCleanLine(text->lines[i]));
        FUZZ_CHECK(text->lines[i] == (i < lines.size() ? lines[i] : std::string()));
    }

    FUZZ_CHECK(display::WriteOwnDutyText(*text, file.path()).ok());
    const auto again = display::ReadOwnDutyText(file.path());
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(*again == *text);
    return 0;
}
