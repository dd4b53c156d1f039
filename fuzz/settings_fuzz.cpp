// The settings file reader, and the rewrite that must keep what it read.

#include <cstdint>
#include <string>

#include "app/settings/settings_file.h"
#include "fuzz_support.h"

namespace {

void checkDevice(const std::optional<std::string>& device) {
    if (!device) return;
    FUZZ_CHECK(!device->empty());
    FUZZ_CHECK(fuzz::isCleanLine(*device));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile file(app::kSettingsFile);
    file.write(fuzz::bytesOf(data, size));

    const app::SettingsRead read = app::ReadSettings(file.path());
    FUZZ_CHECK(read.port == 0 || read.port == 1);
    FUZZ_CHECK(read.mode == app::kModeNone || read.mode == app::kModeOneLine ||
               read.mode == app::kModeTwoLines);
    checkDevice(read.com1Device);
    checkDevice(read.com2Device);

    const std::uint8_t mode = read.mode == app::kModeNone ? app::kModeOneLine : read.mode;
    FUZZ_CHECK(app::WriteSettings(read.port, mode, file.path()).ok());
    const app::SettingsRead again = app::ReadSettings(file.path());
    FUZZ_CHECK(again.port == read.port);
    FUZZ_CHECK(again.mode == mode);
    FUZZ_CHECK(again.com1Device == read.com1Device);
    FUZZ_CHECK(again.com2Device == read.com2Device);
    return 0;
}
