#include "sys/temporary_files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>

#include "sys/ascii_case.h"
#include "sys/directory_handle.h"
#include "sys/directory_lock.h"
#include "sys/folder_path.h"

namespace sys {

namespace {

constexpr std::size_t kRandomLength = 6;  // the XXXXXX of mkstemp

bool isTemplateCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The data files earlier versions saved with ".NAME.XXXXXX" temporaries.
bool isDataFileName(std::string_view name) {
    static constexpr std::array<std::string_view, 3> kFixed = {"apteka.ini", "lista.apt", "wlasne.apt"};
    for (std::string_view fixed : kFixed)
        if (equalIgnoringAsciiCase(name, fixed)) return true;
    return name.size() > 4 && endsWithIgnoringAsciiCase(name, ".dyz");
}

// Returns how many of names in dir were removed.
std::size_t removeNames(const std::string& dir, const std::vector<std::string>& names) {
    std::size_t removed = 0;
    for (const std::string& name : names)
        if (::unlink(pathInFolder(dir, name).c_str()) == 0) ++removed;
    return removed;
}

}  // namespace

std::string randomNameCharacters() {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, kRandomLength> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) != static_cast<ssize_t>(bytes.size())) {
        // No entropy yet (early boot; GRND_NONBLOCK does not wait for it): the characters come from the
        // monotonic clock and the pid, stirred by a linear congruential step. Two runs do not get the same
        // name at the same moment, and the exclusive create refuses a name that is taken anyway.
        auto mix =
            static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<unsigned long long>(::getpid()) << 32);
        for (unsigned char& b : bytes) {
            mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
            b = static_cast<unsigned char>(mix >> 56);
        }
    }
    std::string out;
    for (unsigned char b : bytes) out += kAlphabet[b % kAlphabet.size()];
    return out;
}

Status makeUnderFreshName(const std::function<std::string()>& freshName,
                          const std::function<Status(const std::string& name)>& make) {
    constexpr int kNameTries = 100;
    for (int tries = 0; tries < kNameTries; ++tries) {
        Status made = make(freshName());
        if (made || (made.error().code != EEXIST && made.error().code != EINTR)) return made;
    }
    return errorFromErrno(EEXIST);
}

std::string temporaryName(std::string_view base) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    return "." + std::string(base) + std::string(kTemporaryMark) + randomNameCharacters();
#pragma GCC diagnostic pop
}

bool isTemporaryFileName(std::string_view name) {
    if (name.size() < 1 + 1 + 1 + kRandomLength || name.front() != '.') return false;
    const std::string_view random = name.substr(name.size() - kRandomLength);
    if (!std::all_of(random.begin(), random.end(), isTemplateCharacter)) return false;
    std::string_view rest = name.substr(1, name.size() - 1 - kRandomLength);
    if (rest.size() > kTemporaryMark.size() && rest.ends_with(kTemporaryMark)) return true;
    // The names of earlier versions: ".NAME." and six mkstemp characters, for a data file NAME only. Six
    // mkstemp characters nearly always hold a capital or a digit, so ".lista.apt.backup" is not taken.
    if (!rest.ends_with('.')) return false;
    const std::string_view target = rest.substr(0, rest.size() - 1);
    const bool looksRandom = std::any_of(random.begin(), random.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    return looksRandom && isDataFileName(target);
}

std::vector<std::string> findTemporaryFiles(const std::string& dir) {
    std::vector<std::string> found;
    DirectoryHandle d = openDirectory(folderToOpen(dir));
    if (!d) return found;
    while (dirent* e = ::readdir(d.get())) {
        if (!isTemporaryFileName(e->d_name)) continue;
        struct stat st {};
        // lstat: a link of that name is not the program's, and what it points to is never removed.
        if (::fstatat(::dirfd(d.get()), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        found.emplace_back(e->d_name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::size_t removeTemporaryFiles(const std::string& dir) {
    return removeNames(dir, findTemporaryFiles(dir));
}

std::size_t removeTemporaryFilesUnderLock(const std::string& dir) {
    // Most runs find nothing, and then the folder is not touched at all, not even by a new lock file.
    const std::vector<std::string> found = findTemporaryFiles(dir);
    if (found.empty()) return 0;
    DirectoryLockAttempt attempt = lockDirectory(pathInFolder(dir, kDirectoryLockFile));
    if (attempt.outcome != LockOutcome::Held) return 0;
    // No save runs while the lock is held, so removing the files found is safe. A file left by a save
    // killed between the listing and the lock is not in the list; the next run removes it.
    return removeNames(dir, found);
}

}  // namespace sys
