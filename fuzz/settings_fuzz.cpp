// The settings file reader, and the rewrite that must keep what it read.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "shared/settings_file.h"

namespace {

// An absent device passes, but a present one must hold text, so a reader that returned an empty
// string instead of no value would fail here.
void checkDevice(const std::optional<std::string>& device) {
    if (!device) return;
    FUZZ_CHECK(!device->empty());
    FUZZ_CHECK(fuzz::isCleanLine(*device));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile file(shared::kSettingsFile);
    file.write(fuzz::bytesOf(data, size));

    const shared::SettingsRead read = shared::ReadSettings(file.path());
    FUZZ_CHECK(read.port == 0 || read.port == 1);
    FUZZ_CHECK(read.mode == shared::kModeNone || read.mode == shared::kModeOneLine ||
               read.mode == shared::kModeTwoLines);
    checkDevice(read.com1Device);
    checkDevice(read.com2Device);

    // The writer gets a real mode even when the read gave kModeNone: that input is saved as
    // kModeOneLine, and the second read is compared with this value, not with read.mode.
    const std::uint8_t mode = read.mode == shared::kModeNone ? shared::kModeOneLine : read.mode;
    FUZZ_CHECK(shared::WriteSettings(read.port, mode, file.path()).ok());
    const shared::SettingsRead again = shared::ReadSettings(file.path());
    FUZZ_CHECK(again.port == read.port);
    FUZZ_CHECK(again.mode == mode);
    // WriteSettings was given no device names, so they match only if the rewrite carried them over
    // from the file it replaced.
    FUZZ_CHECK(again.com1Device == read.com1Device);
    FUZZ_CHECK(again.com2Device == read.com2Device);
    return 0;
}
