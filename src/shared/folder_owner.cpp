#include "shared/folder_owner.h"

#include "sys/identity.h"
#include "sys/result.h"
#include "text/cp852.h"

namespace shared {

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

std::optional<std::string> becomeDataFolderOwner(const std::string& dataDir) {
    const std::string folder = dataDir.empty() ? "." : dataDir;
    const std::optional<sys::IdentityFailure> failed = sys::becomeOwnerOf(folder, kPortGroup);
    if (!failed) return std::nullopt;
    return "nie można " + stepText(failed->step) + " (katalog " + folder +
           "): " + text::cp852ToUtf8(sys::describeErrno(failed->code));
}

}  // namespace shared
