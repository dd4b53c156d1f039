#pragma once

#include <optional>
#include <string>

namespace sys {

// The steps of taking on the identity of a folder's owner, in order.
enum class IdentityStep {
    checkOwner,  // the folder could not be looked at
    setGroups,   // the supplementary groups
    setGroup,    // the folder's group
    setUser,     // the owner's user
    dropRoot,    // the way back to root stayed open
};

// What stopped the change: the step and its errno.
struct IdentityFailure {
    IdentityStep step;
    int code = 0;
};

// Run as root, becomes the owner of folder: its user and the folder's group, with the owner's own groups
// (when the owner has an account) and extraGroup (when the system has it). Nothing changes when the process
// is not root or the folder belongs to root. The order is setgroups, setgid, setuid: after setuid the
// process may no longer change its groups.
std::optional<IdentityFailure> becomeOwnerOf(const std::string& folder, const std::string& extraGroup);

}  // namespace sys
