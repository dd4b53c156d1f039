#include "sys/fixed_file_name.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

#include "sys/ascii_case.h"
#include "sys/directory_handle.h"
#include "sys/folder_path.h"

namespace sys {

std::string findFixedFileName(std::string_view name, const std::string& dir) {
    std::string wanted(name);
    struct stat st {};
    // An entry of the exact name wins even when it is a dangling link (lstat, no follow): reading it then
    // fails with its own error instead of another spelling being read.
    if (::fstatat(AT_FDCWD, pathInFolder(dir, wanted).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return wanted;
    DirectoryHandle d = openDirectory(folderToOpen(dir));
    if (!d) return wanted;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d.get())) {
        std::string_view entry = e->d_name;
        if (!equalIgnoringAsciiCase(entry, wanted)) continue;
        // readdir's order is arbitrary; the smallest name in byte order is the same choice on every run.
        if (!found || entry < *found) found = std::string(entry);
    }
    return found ? *found : wanted;
}

std::string fixedFilePath(std::string_view name, const std::string& dir) {
    return pathInFolder(dir, findFixedFileName(name, dir));
}

}  // namespace sys
