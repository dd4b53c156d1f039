#pragma once

#include <sys/stat.h>

#include <string>

namespace sys {

// What a name stood for at one moment: a regular file, held open so that no file made later can be
// taken for it, with its device, inode, size and times; or nothing at all. Work done on the file meanwhile
// counts only while the name still stands for the same, unchanged file.
class FileSnapshot {
  public:
    enum class State {
        Missing,  // no entry at the name
        Regular,  // a regular file, held open
        Other,    // anything else: a directory, a device, a name that could not be looked at
    };

    // Looks at path without opening anything but a regular file (opening a device may already do
    // something).
    static FileSnapshot take(const std::string& path);

    FileSnapshot() = default;
    ~FileSnapshot();
    FileSnapshot(FileSnapshot&& other) noexcept;
    FileSnapshot& operator=(FileSnapshot&& other) noexcept;
    FileSnapshot(const FileSnapshot&) = delete;
    FileSnapshot& operator=(const FileSnapshot&) = delete;

    State state() const { return state_; }
    // Path still stands for what it did: the same regular file unchanged (device, inode, size, and the
    // modification and change times to the nanosecond), or still no entry. Never true for Other.
    bool stillSame(const std::string& path) const;
    // Lets the file go; the snapshot then matches nothing.
    void release();

  private:
    State state_ = State::Other;
    int fd_ = -1;
    struct stat stat_ {};
};

}  // namespace sys
