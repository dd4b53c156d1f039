/*
 * Switches the process to the data folder's owner through sys::becomeOwnerOf and turns a failed
 * step into a Failure with kExitPrivileges. runSender calls it through beforeFiles, ahead of
 * opening the data files, and ends the run on a Failure.
 */
#include "sender/privileges.h"

#include "sender/exit_codes.h"
#include "sys/identity.h"
#include "sys/result.h"
#include "text/cp852.h"

namespace sender {

namespace {

constexpr const char* kPortGroup = "dialout";

std::string stepText(sys::IdentityStep step) {
    switch (step) {
        case sys::IdentityStep::checkOwner:
            return "sprawdzić właściciela";
        case sys::IdentityStep::setGroups:
            return "ustawić grup";
        case sys::IdentityStep::setGroup:
            return "przejść na grupę właściciela";
        case sys::IdentityStep::setUser:
            return "przejść na użytkownika właściciela";
        case sys::IdentityStep::dropRoot:
            return "porzucić uprawnień roota";
    }
    return {};
}

}  // namespace

std::optional<Failure> becomeOwnerOfDataFolder(const std::string& dataDir) {
    // An empty dataDir means the current folder, which still needs a path to look up and to name
    // in the reason.
    const std::string folder = dataDir.empty() ? "." : dataDir;
    // Without its owner known nothing may be read as root: stop rather than guess.
    const std::optional<sys::IdentityFailure> failed = sys::becomeOwnerOf(folder, kPortGroup);
    if (!failed) return std::nullopt;
    // Reads like "nie mogę ustawić grup (katalog .): " and then the errno text, converted from
    // code page 852 because reasons are UTF-8.
    return Failure{kExitPrivileges, "nie mogę " + stepText(failed->step) + " (katalog " + folder +
                                        "): " + text::cp852ToUtf8(sys::describeErrno(failed->code))};
}

}  // namespace sender
