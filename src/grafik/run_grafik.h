#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace grafik {

// dyzury-grafik: the arguments after the program's name; gives the exit code.
int runGrafik(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The --help text, UTF-8.
std::string usageText();

}  // namespace grafik
