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

// The folder part of a path, up to its last slash: "." for a bare name, "/" for a name in the root.
std::string folderOf(std::string_view path);
// The last part of a path, after its last slash; the whole path when it has none.
std::string_view nameOf(std::string_view path);

}  // namespace sys
