#include "sys/directory.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "sys/directory_handle.h"
#include "sys/folder_path.h"
#include "sys/text_file.h"

namespace sys {

bool matchesPattern(std::string_view name, std::string_view pattern) {
    const std::string whole(name);
    while (true) {
        const auto end = pattern.find(';');
        if (::fnmatch(std::string(pattern.substr(0, end)).c_str(), whole.c_str(), FNM_CASEFOLD) == 0)
            return true;
        if (end == std::string_view::npos) return false;
        pattern.remove_prefix(end + 1);
    }
}

std::uint8_t dosAttributes(unsigned mode, std::string_view name) {
    std::uint8_t attr = 0;
    if (S_ISDIR(mode)) {
        attr = kAttrDirectory;
    } else if (S_ISREG(mode)) {
        attr = kAttrArchive;
    } else {
        attr = kAttrSystem;
    }
    // Judged by the mode bits rather than access(): the program may run as root, which may write anything.
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attr |= kAttrReadOnly;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= kAttrHidden;
    return attr;
}

bool isRegularFile(const std::string& path) {
    return regularFileSize(path).has_value();
}

bool isReadOnlyFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (dosAttributes(st.st_mode, {}) & kAttrReadOnly) != 0;
}

Result<std::string> linkTarget(const std::string& path) {
    std::string to(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
    if (n <= 0) return errorFromErrno(n < 0 ? errno : ENOENT);
    if (static_cast<std::size_t>(n) == to.size()) return errorFromErrno(ENAMETOOLONG);
    to.resize(static_cast<std::size_t>(n));
    return to.front() == '/' ? to : folderOf(path) + "/" + to;
}

LinkChain followLinks(const std::string& path, int maxLinks) {
    LinkChain chain;
    chain.steps.push_back(path);
    for (int links = 0;; ++links) {
        struct stat link {};
        if (::lstat(chain.steps.back().c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
        if (links == maxLinks) {
            chain.error = errorFromErrno(ELOOP);
            break;
        }
        if (links == 0) chain.firstLinkOwner = link.st_uid;
        auto to = linkTarget(chain.steps.back());
        if (!to) {
            chain.error = to.error();
            break;
        }
        chain.steps.push_back(std::move(*to));
    }
    return chain;
}

Result<bool> isDirectory(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errorFromErrno(errno);
    return S_ISDIR(st.st_mode);
}

Status enterDirectory(const std::string& path) {
    if (::chdir(path.c_str()) != 0) return errorFromErrno(errno);
    return {};
}

bool isSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

Result<bool> nameInUse(const std::string& name) {
    struct stat st {};
    // lstat looks at the link itself, so a dangling link counts as a name in use, where stat would
    // fail with ENOENT.
    if (::lstat(name.c_str(), &st) == 0) return true;
    if (errno == ENOENT) return false;
    return errorFromErrno(errno);
}

std::uint32_t dosTime(long long epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    // The fallback is month 1 at bit 21 and day 1 at bit 16, with year 0 standing for 1980 and the
    // time at midnight.
    if (!::localtime_r(&t, &tm) || tm.tm_year < 80) return (1u << 21) | (1u << 16);
    // The year has seven bits, so anything after 2107 is stored as 2107.
    int year = std::min(tm.tm_year - 80, 127);
    auto date = static_cast<std::uint32_t>((year << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    // Seconds are halved to fit five bits: 31 is stored as 15 and reads back as 30.
    auto time = static_cast<std::uint32_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    return (date << 16) | time;
}

namespace {

bool isRoot(const std::string& dir) {
    // Resolving the path first makes "/usr/.." or a link to the root count as the root. realpath
    // allocates its result, hence the free below.
    char* real = ::realpath(dir.c_str(), nullptr);
    if (!real) return false;
    bool root = std::string_view(real) == "/";
    std::free(real);
    return root;
}

}  // namespace

DirectoryFaults& directoryFaults() {
    static DirectoryFaults faults;
    return faults;
}

Result<std::vector<DirEntry>> listDirectory(const std::string& dir, std::string_view pattern) {
    if (directoryFaults().openErrno) return errorFromErrno(directoryFaults().openErrno);
    DirectoryHandle d = openDirectory(dir);
    if (!d) return errorFromErrno(errno);
    const bool root = isRoot(dir);
    std::vector<DirEntry> entries;
    for (;;) {
        // readdir returns null both at the end and on failure; errno, cleared before each call,
        // tells the two apart.
        errno = 0;
        dirent* e = ::readdir(d.get());
        if (!e) {
            if (errno != 0) return errorFromErrno(errno);
            break;
        }
        std::string_view name = e->d_name;
        if (name == "." || (name == ".." && root)) continue;
        if (!matchesPattern(name, pattern)) continue;
        struct stat st {};
        // stat follows links; a dangling link (or one we may not follow) is no usable entry.
        if (::fstatat(::dirfd(d.get()), e->d_name, &st, 0) != 0) continue;
        DirEntry entry;
        entry.name = std::string(name);
        entry.attr = dosAttributes(st.st_mode, name);
        entry.time = dosTime(static_cast<long long>(st.st_mtime));
        // A larger file is reported at the limit, because a plain cast would keep just the low 32
        // bits and show 4 GiB as 0.
        entry.size =
            st.st_size > static_cast<off_t>(UINT32_MAX) ? UINT32_MAX : static_cast<std::uint32_t>(st.st_size);
        entry.isDirectory = S_ISDIR(st.st_mode);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace sys
