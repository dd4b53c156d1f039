#pragma once

#include <dirent.h>

#include <memory>
#include <string>

namespace sys {

// Closes a directory stream when its owner goes.
struct DirectoryCloser {
    void operator()(DIR* d) const;
};

// An open directory stream, closed on every way out of the function that reads it.
using DirectoryHandle = std::unique_ptr<DIR, DirectoryCloser>;

// opendir of path as given; an empty handle, with errno set, when it cannot be opened.
DirectoryHandle openDirectory(const std::string& path);

}  // namespace sys
