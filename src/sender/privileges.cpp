#include "sender/privileges.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "sender/exit_codes.h"
#include "sys/result.h"
#include "text/cp852.h"

namespace sender {

namespace {

constexpr const char* kPortGroup = "dialout";

Failure cannot(const std::string& folder, const std::string& what, int code) {
    return Failure{kExitPrivileges, "nie mogę " + what + " (katalog " + folder +
                                        "): " + text::cp852ToUtf8(sys::describeErrno(code))};
}

// The groups to keep: the folder's, the owner's own (when the owner has an account) and the port's.
std::vector<gid_t> groupsFor(uid_t owner, gid_t folderGroup) {
    std::vector<gid_t> groups{folderGroup};
    if (const passwd* account = ::getpwuid(owner)) {
        int count = 0;
        (void)::getgrouplist(account->pw_name, account->pw_gid, nullptr, &count);
        std::vector<gid_t> own(static_cast<std::size_t>(std::max(count, 0)));
        if (count > 0 && ::getgrouplist(account->pw_name, account->pw_gid, own.data(), &count) >= 0)
            groups.insert(groups.end(), own.begin(), own.begin() + count);
    }
    if (const group* port = ::getgrnam(kPortGroup)) groups.push_back(port->gr_gid);
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    return groups;
}

}  // namespace

std::optional<Failure> becomeOwnerOfDataFolder(const std::string& dataDir) {
    if (::geteuid() != 0) return std::nullopt;
    const std::string folder = dataDir.empty() ? "." : dataDir;
    struct stat st {};
    // Without its owner known nothing may be read as root: stop rather than guess.
    if (::stat(folder.c_str(), &st) != 0) return cannot(folder, "sprawdzić właściciela", errno);
    if (st.st_uid == 0) return std::nullopt;

    const std::vector<gid_t> groups = groupsFor(st.st_uid, st.st_gid);
    // Groups first, then the group, then the user: after setuid nothing else may be changed.
    if (::setgroups(groups.size(), groups.data()) != 0) return cannot(folder, "ustawić grup", errno);
    if (::setgid(st.st_gid) != 0) return cannot(folder, "przejść na grupę właściciela", errno);
    if (::setuid(st.st_uid) != 0) return cannot(folder, "przejść na użytkownika właściciela", errno);
    // setuid as root changes every user id; a way back would mean it did not.
    if (::setuid(0) == 0 || ::geteuid() == 0) return cannot(folder, "porzucić uprawnień roota", EPERM);
    return std::nullopt;
}

}  // namespace sender
