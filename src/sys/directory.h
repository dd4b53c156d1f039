#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/result.h"

namespace sys {

// DOS file attribute bits, as the program's file dialogs read them.
inline constexpr std::uint8_t kAttrReadOnly = 0x01;
inline constexpr std::uint8_t kAttrHidden = 0x02;
inline constexpr std::uint8_t kAttrSystem = 0x04;
inline constexpr std::uint8_t kAttrDirectory = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;

// One entry of a directory, described the way a DOS directory search described it.
struct DirEntry {
    std::string name;        // bytes as the file system holds them
    std::uint8_t attr = 0;   // kAttr... bits
    std::uint32_t time = 0;  // modification time, packed DOS date (high word) and time (low word)
    std::uint32_t size = 0;  // bytes, at most 0xFFFFFFFF
    bool isDirectory = false;
};

// Case-insensitive shell pattern match (DOS names were case-insensitive): "*.dyz" matches "A.DYZ".
// Several patterns between ';' match a name that any of them matches: "*.csv;*.xlsx;*.ods".
bool matchesPattern(std::string_view name, std::string_view pattern);

// The entries of dir whose names match pattern, in the order the file system gives them. Symbolic links
// are followed and a dangling one is left out; "." is never listed, ".." is listed except at the root.
// Failing to read the directory is an error.
Result<std::vector<DirEntry>> listDirectory(const std::string& dir, std::string_view pattern);

// A test seam: tests make opening a directory fail as an unreadable one would (root reads any directory,
// so permissions cannot do it). In the program no fault is ever set.
struct DirectoryFaults {
    int openErrno = 0;
};
DirectoryFaults& directoryFaults();

// Whether path names a regular file, a link followed to one.
bool isRegularFile(const std::string& path);

// Whether path (at the end of its links) is a file nobody may write by its mode bits: the read-only
// attribute of dosAttributes, judged the same way whoever runs the program, root included.
bool isReadOnlyFile(const std::string& path);
// The most links followed on the way to one file, as the kernel allows in one path.
inline constexpr int kMaxLinks = 40;
// Where the symbolic link at path leads, a relative link taken from the link's own folder. readlink reads
// into a PATH_MAX buffer, not one of lstat's st_size: the link may be replaced by a longer one between
// the two calls, and a cut text names another place. An error when path is no link or its text fills
// the whole buffer.
Result<std::string> linkTarget(const std::string& path);

// The names a path passes through to its file: path itself, then the target of each symbolic link in
// turn (read by linkTarget), up to a name that is no link or cannot be looked at. The one walk of links
// that the saves and the checks of an output share, so both follow a path to the same file.
struct LinkChain {
    std::vector<std::string> steps;
    std::uint32_t firstLinkOwner = 0;  // the owner of path's first link, when it is one
    // Why the walk stopped before a name that is no link: ELOOP after maxLinks links, where the kernel
    // would refuse too, or the error of a link that could not be read. steps end at that link.
    std::optional<Error> error;

    bool linked() const { return steps.size() > 1; }
};
LinkChain followLinks(const std::string& path, int maxLinks = kMaxLinks);
// Whether path names a directory, a link followed to one; an error when nothing can be looked up there.
Result<bool> isDirectory(const std::string& path);
// Makes path the current directory, so every file name relative to it is one of that folder's.
Status enterDirectory(const std::string& path);
// Whether both paths lead (through their links) to one existing file or folder, as a roster named by
// the user and an output of the same name would; false when either cannot be looked at.
bool isSameFile(const std::string& a, const std::string& b);
// Whether anything holds the name: a file, a directory, or a link, a dangling one too. A failure to look
// other than the name being free is an error.
Result<bool> nameInUse(const std::string& name);

// The attribute byte of an entry from its stat mode and name.
std::uint8_t dosAttributes(unsigned mode, std::string_view name);

// A modification time (seconds since the epoch) as a packed DOS date and time in local time;
// times before 1980 become 1 January 1980.
std::uint32_t dosTime(long long epochSeconds);

}  // namespace sys
