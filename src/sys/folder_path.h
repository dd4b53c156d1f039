#pragma once

#include <string>
#include <string_view>

namespace sys {

// A folder given as "" is the current one (a tool run without -C works where it is started).

// The folder to open or look in: "." for "".
std::string folderToOpen(const std::string& folder);

// name within folder: the bare name for "", and one slash between them, none added after a slash
// that ends folder.
std::string pathInFolder(const std::string& folder, std::string_view name);

}  // namespace sys
