#pragma once

#include <string>
#include <string_view>

namespace shared {

// The package's version, as the build stamps it on the manual pages too.
std::string_view packageVersion();

// What every program of the package prints for --version: "dyzury-grafik 1.0.0\n".
std::string versionText(std::string_view program);

}  // namespace shared
