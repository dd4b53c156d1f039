#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "roster/duty_collection.h"
#include "sys/result.h"

namespace roster {

inline constexpr std::string_view kDefaultRosterFile = "dyzury.dyz";
inline constexpr std::string_view kRosterFilePattern = "*.dyz";

// What loading a roster file did. The caller shows the messages.
struct RosterReadResult {
    bool opened = false;              // false: no such file, no access, or no regular file at the name
    std::optional<sys::Error> error;  // why it could not be opened, or why reading it failed afterwards
    std::size_t recordsRead = 0;      // complete records in the file
    std::size_t recordsInserted = 0;  // of those, the ones whose date was not in the roster yet
    std::size_t tailBytes = 0;        // bytes after the last complete record

    bool damagedTail() const { return tailBytes != 0; }
    bool readFailed() const { return opened && error.has_value(); }
    bool ok() const { return opened && !error && !damagedTail(); }
};

// Merges the duties of a roster file into the collection. Duties already in it win over the file's, and
// within the file the first duty of a date wins. A file whose length is not a multiple of 176 still gives
// its complete records; its tail is reported. When reading fails after opening, nothing is merged.
RosterReadResult ReadRosterFile(const std::string& path, DutyCollection& duties);

// Merges the default roster of the current folder as ReadRosterFile does and sets name to the name it
// was read under: kDefaultRosterFile, or, only when no entry of that exact name exists, the first other
// spelling of it in byte order (a folder copied from a file system that ignores case). The common case
// costs one stat, one open and one fstat of the file: the read itself finds out whether the exact name
// is there.
RosterReadResult ReadDefaultRosterFile(DutyCollection& duties, std::string& name);

// Writes every duty in roster order as 176-byte records. The file is replaced only once the new one is
// complete on disk, so a failed save never leaves a roster truncated.
// Refused for every writer alike: a path that names (or links to) one of the folder's data files that
// hold no roster, and a roster nobody may write by its mode bits.
sys::Status WriteRosterFile(const std::string& path, const DutyCollection& duties);

}  // namespace roster
