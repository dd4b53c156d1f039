#include "roster/recovery_file.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "roster/roster_file.h"
#include "sys/directory.h"

namespace roster {

namespace {

constexpr std::string_view kStem = "odzysk";
constexpr std::string_view kExtension = ".dyz";
constexpr std::string_view kPattern = "odzysk*.dyz";
// Enough for any real directory, and the next number still fits an int.
constexpr std::size_t kMaxNumberDigits = 8;

// Names tried past the highest number before giving up (each one found taken on the way).
constexpr int kMaxTries = 100;

}  // namespace

int RecoveryFileNumber(std::string_view name) {
    if (!name.starts_with(kStem) || !name.ends_with(kExtension)) return 0;
    std::string_view middle = name.substr(kStem.size(), name.size() - kStem.size() - kExtension.size());
    if (middle.empty()) return 1;
    if (middle.front() != '-') return 0;
    middle.remove_prefix(1);
    if (middle.empty() || middle.size() > kMaxNumberDigits || middle.front() == '0') return 0;
    int number = 0;
    for (char c : middle) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number >= 2 ? number : 0;
}

std::string RecoveryFileName(int number) {
    if (number <= 1) return std::string(kRecoveryFile);
    return std::string(kStem) + "-" + std::to_string(number) + std::string(kExtension);
}

std::vector<std::string> FindRecoveryFiles() {
    std::vector<std::pair<int, std::string>> found;
    if (auto entries = sys::listDirectory(".", kPattern)) {
        for (const sys::DirEntry& e : *entries) {
            const int number = RecoveryFileNumber(e.name);
            if (number > 0 && !e.isDirectory) found.emplace_back(number, e.name);
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& f : found) names.push_back(std::move(f.second));
    return names;
}

sys::Result<std::string> WriteRecoveryFile(const DutyCollection& duties) {
    int highest = 0;
    // Directories count too: a name in use is never written over, whatever holds it.
    if (auto entries = sys::listDirectory(".", kPattern))
        for (const sys::DirEntry& e : *entries) highest = std::max(highest, RecoveryFileNumber(e.name));
    for (int number = highest + 1; number <= highest + kMaxTries; ++number) {
        std::string name = RecoveryFileName(number);
        // A dangling link, which the listing leaves out, still holds its name.
        const sys::Result<bool> taken = sys::nameInUse(name);
        if (!taken) return taken.error();
        if (*taken) continue;
        sys::Status written = WriteRosterFile(name, duties);
        if (!written) return written.error();
        return name;
    }
    return sys::errorFromErrno(EEXIST);
}

}  // namespace roster
