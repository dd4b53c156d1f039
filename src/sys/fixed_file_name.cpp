#include "sys/fixed_file_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <optional>

namespace sys {

namespace {

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// Only ASCII letters fold: DOS upper-cased nothing else in the names the program uses.
char foldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

}  // namespace

std::string findFixedFileName(std::string_view name, const std::string& dir) {
    const std::string folder = dir.empty() ? std::string(".") : dir;
    std::string wanted(name);
    struct stat st {};
    // Any entry of that exact name counts, a dangling link too: reading it then fails as it always did,
    // and no other spelling is taken for it.
    if (::fstatat(AT_FDCWD, (folder + "/" + wanted).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return wanted;
    std::unique_ptr<DIR, DirCloser> d(::opendir(folder.c_str()));
    if (!d) return wanted;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d.get())) {
        std::string_view entry = e->d_name;
        if (!equalIgnoringCase(entry, wanted)) continue;
        // The directory's own order is arbitrary; byte order makes the choice the same on every run.
        if (!found || entry < *found) found = std::string(entry);
    }
    return found ? *found : wanted;
}

std::string fixedFilePath(std::string_view name, const std::string& dir) {
    std::string found = findFixedFileName(name, dir);
    if (dir.empty()) return found;
    return dir.back() == '/' ? dir + found : dir + "/" + found;
}

}  // namespace sys
