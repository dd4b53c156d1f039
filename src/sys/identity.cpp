#include "sys/identity.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace sys {

namespace {

// The groups to keep: the folder's, the owner's own (when the owner has an account) and the extra one.
std::vector<gid_t> groupsFor(uid_t owner, gid_t folderGroup, const std::string& extraGroup) {
    std::vector<gid_t> groups{folderGroup};
    if (const passwd* account = ::getpwuid(owner)) {
        int count = 0;
        (void)::getgrouplist(account->pw_name, account->pw_gid, nullptr, &count);
        std::vector<gid_t> own(static_cast<std::size_t>(std::max(count, 0)));
        if (count > 0 && ::getgrouplist(account->pw_name, account->pw_gid, own.data(), &count) >= 0)
            groups.insert(groups.end(), own.begin(), own.begin() + count);
    }
    if (const group* extra = ::getgrnam(extraGroup.c_str())) groups.push_back(extra->gr_gid);
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    return groups;
}

}  // namespace

std::optional<IdentityFailure> becomeOwnerOf(const std::string& folder, const std::string& extraGroup) {
    if (::geteuid() != 0) return std::nullopt;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return IdentityFailure{IdentityStep::checkOwner, errno};
    if (st.st_uid == 0) return std::nullopt;

    const std::vector<gid_t> groups = groupsFor(st.st_uid, st.st_gid, extraGroup);
    if (::setgroups(groups.size(), groups.data()) != 0)
        return IdentityFailure{IdentityStep::setGroups, errno};
    if (::setgid(st.st_gid) != 0) return IdentityFailure{IdentityStep::setGroup, errno};
    if (::setuid(st.st_uid) != 0) return IdentityFailure{IdentityStep::setUser, errno};
    // setuid as root sets the real, effective and saved user ids; if setuid(0) still succeeds, one of them
    // stayed 0 and root was not given up.
    if (::setuid(0) == 0 || ::geteuid() == 0) return IdentityFailure{IdentityStep::dropRoot, EPERM};
    return std::nullopt;
}

}  // namespace sys
