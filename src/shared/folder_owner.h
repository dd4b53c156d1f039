#pragma once

#include <optional>
#include <string>

namespace shared {

// Every program of the package started as root in a data folder that belongs to another user becomes
// that user before it opens any file: the owner's user and the folder's group, with the owner's own
// groups and dialout for the port. A link in the pharmacy's folder then reaches only what the pharmacy
// itself may read or write, and nothing it saves becomes root's. It stays root only when the folder
// belongs to root; run as anyone else, nothing changes. Gives why it could not change, one UTF-8 line;
// the caller stops with its documented code, since without its owner known nothing may be opened as root.
std::optional<std::string> becomeDataFolderOwner(const std::string& dataDir);

}  // namespace shared
