#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sys/result.h"

namespace grafik {

// An option a subcommand accepts: "--od" with a value, "--zastap" without.
struct AcceptedOption {
    std::string_view name;
    bool takesValue = false;
};

// The arguments after the subcommand's name, sorted out by its options.
struct Arguments {
    std::map<std::string, std::string, std::less<>> values;  // options with a value, by name
    std::vector<std::string> flags;                          // options without a value, as given
    std::vector<std::string> positional;

    bool has(std::string_view flag) const;
    std::optional<std::string> value(std::string_view name) const;
};

// "--od X" and "--od=X"; an option given twice, one missing its value and an unknown one are errors
// whose reason (UTF-8) names the option.
sys::Status takeArgument(const std::vector<std::string>& args, std::size_t& i,
                         std::span<const AcceptedOption> accepted, Arguments& into);

}  // namespace grafik
