#include "sys/folder_path.h"

namespace sys {

std::string folderToOpen(const std::string& folder) {
    return folder.empty() ? std::string(".") : folder;
}

std::string pathInFolder(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string path = folder;
    // back() needs a non-empty folder, ensured by the return above.
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string folderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string_view nameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace sys
