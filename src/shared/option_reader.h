#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/result.h"

namespace shared {

// Reads, one at a time, the options of a program that takes no file (dyzury, dyzury-wyslij): "--" ends
// them, and an argument after it, or one that is no option ("x", "-"), is one too many. An option's value
// is glued to it ("-CKATALOG", "--dzien=DATA") or is the next argument. Errors are invalid input whose
// reason (UTF-8, one line) names the argument.
class OptionReader {
  public:
    explicit OptionReader(const std::vector<std::string>& args) : args_(args) {}

    // The next option; none after the last.
    sys::Result<std::optional<std::string>> next();
    // Whether the option just read is name, alone or with its value glued to it.
    bool is(std::string_view name) const;
    // The value of the option name just read: glued to it, or else the next argument; none where neither
    // is there.
    std::optional<std::string> value(std::string_view name);
    // The error for the option just read when the program has no such option.
    sys::Error unknown() const;

  private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;  // the argument after the option just read
    bool ended_ = false;    // "--" has been read
};

}  // namespace shared
