#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace grafik {

// Takes on the data folder owner's identity once the folder is known and before any file is opened (the
// program passes shared::becomeDataFolderOwner; tests that run in this process pass nothing); gives why
// it could not, one UTF-8 line.
using BecomeOwner = std::function<std::optional<std::string>(const std::string& dataDir)>;

// dyzury-grafik: the arguments after the program's name; gives the exit code.
int runGrafik(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const BecomeOwner& becomeOwner = {});

// The --help text, UTF-8.
std::string usageText();

}  // namespace grafik
