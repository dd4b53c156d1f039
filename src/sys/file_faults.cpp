#include "sys/file_faults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace sys {

FileFaults& fileFaults() {
    static FileFaults faults;
    return faults;
}

ssize_t faultyPread(int fd, void* data, std::size_t size, off_t offset) {
    if (fileFaults().readErrno) {
        errno = fileFaults().readErrno;
        return -1;
    }
    return ::pread(fd, data, size, offset);
}

ssize_t faultyWrite(int fd, const void* data, std::size_t size) {
    if (fileFaults().writeErrno) {
        errno = fileFaults().writeErrno;
        return -1;
    }
    return ::write(fd, data, size);
}

int faultyFsync(int fd) {
    if (fileFaults().fsyncErrno) {
        errno = fileFaults().fsyncErrno;
        return -1;
    }
    return ::fsync(fd);
}

int faultyRenameat(int fromFolder, const char* from, int toFolder, const char* to) {
    if (fileFaults().renameErrno) {
        errno = fileFaults().renameErrno;
        return -1;
    }
    return ::renameat(fromFolder, from, toFolder, to);
}

}  // namespace sys
