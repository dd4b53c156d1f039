#include "grafik/arguments.h"

#include <algorithm>
#include <cerrno>

#include "text/quoted.h"

namespace grafik {

bool Arguments::has(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::optional<std::string> Arguments::value(std::string_view name) const {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

sys::Status takeArgument(const std::vector<std::string>& args, std::size_t& i,
                         std::span<const AcceptedOption> accepted, Arguments& into) {
    const std::string& arg = args[i];
    if (!arg.starts_with("-") || arg == "-") {
        into.positional.push_back(arg);
        return {};
    }
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const auto option = std::find_if(accepted.begin(), accepted.end(),
                                     [&](const AcceptedOption& o) { return o.name == name; });
    if (option == accepted.end()) return sys::Error{EINVAL, "nieznana opcja: " + text::quoted(name)};
    if (!option->takesValue) {
        if (eq != std::string::npos)
            return sys::Error{EINVAL, text::quoted(name) + " nie przyjmuje wartości"};
        if (into.has(name)) return sys::Error{EINVAL, text::quoted(name) + " podano więcej niż raz"};
        into.flags.push_back(name);
        return {};
    }
    std::string value;
    if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
        value = args[++i];
    } else {
        return sys::Error{EINVAL, text::quoted(name) + " wymaga wartości"};
    }
    if (into.values.contains(name)) return sys::Error{EINVAL, text::quoted(name) + " podano więcej niż raz"};
    into.values.emplace(name, std::move(value));
    return {};
}

}  // namespace grafik
