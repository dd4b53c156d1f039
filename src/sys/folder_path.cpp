/*
 * Joins folder and file names as text alone, without looking at the disk.
 */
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

}  // namespace sys
