/*
 * Pairs opendir with closedir; the unique_ptr skips the closer when the handle is empty.
 */
#include "sys/directory_handle.h"

namespace sys {

void DirectoryCloser::operator()(DIR* d) const {
    ::closedir(d);
}

DirectoryHandle openDirectory(const std::string& path) {
    return DirectoryHandle(::opendir(path.c_str()));
}

}  // namespace sys
