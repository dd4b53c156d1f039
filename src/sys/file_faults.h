#pragma once

#include <sys/types.h>

#include <cstddef>

namespace sys {

// A test seam for file reads and writes: tests make them fail as a full disk or a broken device would.
// In the program no fault is ever set.
struct FileFaults {
    int readErrno = 0;    // every read fails with this errno
    int writeErrno = 0;   // every write fails with this errno
    int fsyncErrno = 0;   // fsync fails with this errno
    int renameErrno = 0;  // rename fails with this errno
};
FileFaults& fileFaults();

ssize_t faultyPread(int fd, void* data, std::size_t size, off_t offset);
ssize_t faultyWrite(int fd, const void* data, std::size_t size);
int faultyFsync(int fd);
int faultyRenameat(int fromFolder, const char* from, int toFolder, const char* to);

}  // namespace sys
