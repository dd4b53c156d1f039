#pragma once

#include <sys/stat.h>

#include <string>

namespace sys {

// What a path named at one moment: a regular file, with its device, inode, size and times, kept open so
// that its inode cannot be freed and given to a file made later; or no entry at all. A result computed
// from the file meanwhile is used only while stillSame says the path still names the same unchanged file.
class FileSnapshot {
  public:
    enum class State {
        Missing,  // no entry at the name
        Regular,  // a regular file, held open
        Other,    // anything else: a directory, a device, a name that could not be looked at
    };

    // stat first, and open only a regular file: opening a device or a FIFO may block or act by itself.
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
