#include "sys/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "sys/folder_path.h"
#include "sys/temporary_files.h"
#include "sys/text_file.h"

namespace sys {

namespace {

// $XDG_RUNTIME_DIR when it is an absolute path to a real folder of this user's closed to everyone else.
std::string runtimeFolder() {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (!value || value[0] != '/') return {};
    struct stat st {};
    if (::lstat(value, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return value;
}

std::string withRandomPart(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t stemEnd = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    return std::string(name.substr(0, stemEnd)) + "-" + randomNameCharacters() +
           std::string(name.substr(stemEnd));
}

Status writeNew(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errorFromErrno(errno);
    Status written = writeAll(fd, bytes);
    if (::close(fd) != 0 && written) written = errorFromErrno(errno);
    if (!written) ::unlink(path.c_str());
    return written;
}

}  // namespace

Result<std::string> writePrivateFile(std::string_view name, std::string_view bytes) {
    if (const std::string runtime = runtimeFolder(); !runtime.empty()) {
        std::string path;
        const Status written = makeUnderFreshName([&] { return pathInFolder(runtime, withRandomPart(name)); },
                                                  [&](const std::string& fresh) {
                                                      path = fresh;
                                                      return writeNew(fresh, bytes);
                                                  });
        if (!written) return written.error();
        return path;
    }
    std::error_code ec;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
    if (ec) temporary = "/tmp";
    std::string folder = (temporary / "dyzury-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return errorFromErrno(errno);
    const std::string path = pathInFolder(folder, name);
    Status written = writeNew(path, bytes);
    if (!written) {
        ::rmdir(folder.c_str());
        return written.error();
    }
    return path;
}

}  // namespace sys
