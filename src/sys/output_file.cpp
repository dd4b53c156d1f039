#include "sys/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "sys/ascii_case.h"
#include "sys/directory_lock.h"
#include "sys/result.h"
#include "text/cp852.h"

namespace sys {

namespace {

using namespace text::literals;

// The files every data folder may hold, by name and by extension. A file a later version keeps in the
// folder is added here, and every output keeps off it.
constexpr std::string_view kDataFileNames[] = {"apteka.ini", "lista.apt", "dyzury.dyz", "wlasne.apt",
                                               kDirectoryLockFile};
constexpr std::string_view kDataFileExtensions[] = {".dyz", ".hlp"};

constexpr int kMaxLinks = 40;  // as the kernel allows in one path

std::string_view baseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

OutputCheck refused(OutputKind kind, std::string_view reason) {
    return {kind, std::string(reason)};
}

}  // namespace

bool isDataFileName(std::string_view name) {
    for (std::string_view fixed : kDataFileNames)
        if (equalIgnoringAsciiCase(name, fixed)) return true;
    for (std::string_view extension : kDataFileExtensions)
        if (name.size() > extension.size() && endsWithIgnoringAsciiCase(name, extension)) return true;
    return false;
}

bool replacesOtherDataFile(const std::string& path) {
    const auto noRoster = [](std::string_view name) {
        return isDataFileName(name) && !(name.size() > 4 && endsWithIgnoringAsciiCase(name, ".dyz"));
    };
    std::string current = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        if (noRoster(baseName(current))) return true;
        struct stat link {};
        if (::lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
        // Room for the longest path, as above: a link replaced by a longer one is not read cut short.
        std::string to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), to.data(), to.size());
        if (n <= 0 || static_cast<std::size_t>(n) == to.size()) return false;
        to.resize(static_cast<std::size_t>(n));
        current = to.front() == '/' ? to : directoryOf(current) + "/" + to;
    }
    return false;
}

OutputCheck checkOutputFile(const std::string& path) {
    if (isDataFileName(baseName(path))) return refused(OutputKind::DataFile, "to plik danych programu"_cp);
    // Every name on the way counts: a link to a link named dyzury.dyz replaces what the roster is.
    std::string current = path;
    for (int hops = 0;; ++hops) {
        struct stat link {};
        if (::lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
        if (hops == kMaxLinks) return refused(OutputKind::Unwritable, "zbyt wiele dowiązań"_cp);
        // Room for the longest path, not the size lstat gave: a link replaced by a longer one meanwhile
        // would be read cut short. A text that fills it all is no path; the save itself says so.
        std::string to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), to.data(), to.size());
        if (n <= 0 || static_cast<std::size_t>(n) == to.size()) break;
        to.resize(static_cast<std::size_t>(n));
        current = to.front() == '/' ? to : directoryOf(current) + "/" + to;
        if (isDataFileName(baseName(current)))
            return refused(OutputKind::DataFile, "prowadzi do pliku danych programu"_cp);
    }
    struct stat st {};
    // Nothing there (or a folder that cannot be looked into): the save itself says what is wrong.
    if (::stat(current.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return refused(OutputKind::Unwritable, errorFromErrno(EISDIR).reason);
    if (!S_ISREG(st.st_mode)) return refused(OutputKind::Unwritable, "to nie jest zwykły plik"_cp);
    // As the file list shows it: no write permission for anyone.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return refused(OutputKind::Unwritable, "plik tylko do odczytu"_cp);
    return {OutputKind::Existing, {}};
}

bool isSameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace sys
