#include "sender/privileges.h"

#include <utility>

#include "sender/exit_codes.h"
#include "shared/folder_owner.h"

namespace sender {

std::optional<Failure> becomeOwnerOfDataFolder(const std::string& dataDir) {
    std::optional<std::string> failed = shared::becomeDataFolderOwner(dataDir);
    if (!failed) return std::nullopt;
    return Failure{kExitPrivileges, std::move(*failed)};
}

}  // namespace sender
