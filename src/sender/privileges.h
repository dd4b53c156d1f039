#pragma once

#include <optional>
#include <string>

#include "sender/send_plan.h"

namespace sender {

// Started as root (the system's timer, cron of root), the sender becomes the owner of the data folder
// before it opens any file: its user and the folder's group, with the owner's own groups and dialout
// for the port. A link in the pharmacy's folder then reaches only what the pharmacy itself may read,
// never a file of root's. It stays root only when the folder belongs to root. Run as anyone else,
// nothing changes. Returns why it could not change.
std::optional<Failure> becomeOwnerOfDataFolder(const std::string& dataDir);

}  // namespace sender
