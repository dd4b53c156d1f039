#include "shared/option_reader.h"

#include "text/quoted.h"

namespace shared {

sys::Result<std::optional<std::string>> OptionReader::next() {
    while (next_ < args_.size()) {
        const std::string& arg = args_[next_++];
        if (ended_ || !arg.starts_with("-") || arg == "-")
            return sys::invalidInput("zbędny argument: " + text::quoted(arg));
        if (arg != "--") return std::optional<std::string>(arg);
        ended_ = true;
    }
    return std::optional<std::string>();
}

bool OptionReader::is(std::string_view name) const {
    const std::string_view arg = args_[next_ - 1];
    if (!name.starts_with("--")) return arg.starts_with(name);
    return arg == name || (arg.starts_with(name) && arg.substr(name.size()).starts_with("="));
}

std::optional<std::string> OptionReader::value(std::string_view name) {
    const std::string_view arg = args_[next_ - 1];
    if (arg.size() > name.size()) {
        std::string_view rest = arg.substr(name.size());
        if (name.starts_with("--")) rest.remove_prefix(1);  // the "=" that is() saw
        return std::string(rest);
    }
    if (next_ < args_.size()) return args_[next_++];
    return std::nullopt;
}

sys::Error OptionReader::unknown() const {
    return sys::invalidInput("nieznana opcja: " + text::quoted(args_[next_ - 1]));
}

}  // namespace shared
