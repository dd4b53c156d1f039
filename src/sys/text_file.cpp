#include "sys/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "sys/directory.h"
#include "sys/file_faults.h"
#include "sys/folder_path.h"
#include "sys/temporary_files.h"
#include "text/cp852.h"

namespace sys {

bool TextLineCursor::next(std::string_view& line) {
    const std::size_t end = bytes_.size();
    if (pos_ >= end) return false;
    // The line is taken whole up to its end, cut at 255 bytes.
    const std::size_t stop = std::min(bytes_.find('\r', pos_), end);
    line = bytes_.substr(pos_, std::min(stop - pos_, kMaxTextLine));
    pos_ = stop;
    if (pos_ < end && bytes_[pos_] == '\r') {
        ++pos_;
        if (pos_ < end && bytes_[pos_] == '\n') ++pos_;
    }
    return true;
}

std::vector<std::string> splitTextLines(std::string_view bytes) {
    std::vector<std::string> lines;
    TextLineCursor cursor(bytes);
    for (std::string_view line; cursor.next(line);) lines.emplace_back(line);
    return lines;
}

namespace {

using namespace text::literals;

Error notARegularFile(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return errorFromErrno(EISDIR);
    return Error{EINVAL, std::string("to nie jest zwykły plik"_cp)};
}

// Opens a regular file for reading, or says why not. Non-blocking, so a FIFO opens at once instead of
// waiting for a writer; the descriptor is made blocking again once fstat has shown a regular file.
Result<int> openRegularFile(const std::string& path, struct stat& st) {
    // A stat before the open keeps a device from being opened at all: opening one (a modem line, a tape)
    // can already act on it.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return notARegularFile(st);
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errorFromErrno(errno);
    // The name may have been swapped since the first look: what was opened is what counts.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Error e = notARegularFile(st);
        ::close(fd);
        return e;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Closes a descriptor however the work that uses it ends, by a throw too (a consumer out of memory).
struct DescriptorCloser {
    int fd;
    ~DescriptorCloser() { ::close(fd); }
};

// Reads fd from its start to its end, handing the pieces to consume. A read past maxSize bytes (0: no
// limit) fails with EFBIG: a file that grows while it is read is still held to the limit.
Status readToEnd(int fd, std::size_t maxSize, const std::function<void(std::string_view)>& consume) {
    char buf[65536];
    std::size_t done = 0;
    for (;;) {
        const ssize_t n = faultyPread(fd, buf, sizeof buf, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errorFromErrno(errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        if (maxSize != 0 && done > maxSize) return errorFromErrno(EFBIG);
        consume(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    return {};
}

Status readPieces(const std::string& path, const std::function<void(std::string_view)>& consume, bool* opened,
                  std::size_t maxSize, std::size_t* sizeHint) {
    if (opened) *opened = false;
    struct stat st {};
    auto open = openRegularFile(path, st);
    if (!open) return open.error();
    const DescriptorCloser closer{*open};
    if (maxSize != 0 && static_cast<unsigned long long>(st.st_size) > maxSize) return errorFromErrno(EFBIG);
    if (sizeHint) *sizeHint = static_cast<std::size_t>(st.st_size);
    if (opened) *opened = true;
    return readToEnd(closer.fd, maxSize, consume);
}

Result<std::string> readWhole(const std::string& path, bool* opened, std::size_t maxSize) {
    std::string bytes;
    std::size_t size = 0;
    bool reserved = false;
    Status read = readPieces(
        path,
        [&](std::string_view piece) {
            // The size is only a hint for the buffer: the file may change while it is read.
            if (!reserved) bytes.reserve(size);
            reserved = true;
            bytes.append(piece);
        },
        opened, maxSize, &size);
    if (!read) {
        // Too large for a text file: for the user it is one that cannot be read at all.
        if (read.error().code == EFBIG && opened) *opened = false;
        return read.error();
    }
    return bytes;
}

}  // namespace

Status readFileInPieces(const std::string& path, const std::function<void(std::string_view)>& consume,
                        bool* opened, std::size_t* size) {
    return readPieces(path, consume, opened, 0, size);
}

Result<std::string> readFile(const std::string& path, bool* opened) {
    return readWhole(path, opened, 0);
}

Result<std::vector<std::string>> readTextLines(const std::string& path, bool* opened) {
    auto bytes = readWhole(path, opened, kMaxTextFileSize);
    if (!bytes) return bytes.error();
    return splitTextLines(*bytes);
}

Result<std::string> readTextFile(const std::string& path, bool* opened) {
    return readWhole(path, opened, kMaxTextFileSize);
}

Status writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = faultyWrite(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errorFromErrno(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::optional<std::size_t> regularFileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::size_t>(st.st_size);
}

Status writeFileAtomic(const std::string& path, std::string_view bytes) {
    bool given = false;
    return writeFileAtomicInPieces(path, [&]() -> std::string_view {
        if (given) return {};
        given = true;
        return bytes;
    });
}

namespace {

// The folder and name a save replaces, resolved once: path itself, or, when path is a symbolic link (a
// list shared through a link), the file at the end of its links, so the link stays and keeps sharing.
// A link at the folder's last step is followed here too, so the folder can be opened without following
// any link there.
struct SaveTarget {
    std::string folder;
    std::string name;
    bool linked = false;  // a link was followed on the way
    uid_t linkOwner = 0;  // the first link's owner, the one in the data folder
};

Result<SaveTarget> saveTarget(const std::string& path) {
    SaveTarget target;
    const LinkChain toFile = followLinks(path);
    if (toFile.error) return *toFile.error;
    target.linked = toFile.linked();
    target.linkOwner = toFile.firstLinkOwner;
    const std::string& file = toFile.steps.back();
    target.name = std::string(nameOf(file));
    if (target.name.empty() || target.name == "." || target.name == "..") return errorFromErrno(EISDIR);
    // The folder's links count against the same limit as the file's, as in one path of the kernel's.
    const LinkChain toFolder =
        followLinks(folderOf(file), kMaxLinks - static_cast<int>(toFile.steps.size() - 1));
    if (toFolder.error) return *toFolder.error;
    if (!target.linked && toFolder.linked()) target.linkOwner = toFolder.firstLinkOwner;
    target.linked = target.linked || toFolder.linked();
    target.folder = toFolder.steps.back();
    return target;
}

}  // namespace

Status writeFileAtomicInPieces(const std::string& path, const std::function<std::string_view()>& next) {
    auto resolved = saveTarget(path);
    if (!resolved) return resolved.error();
    const SaveTarget& target = *resolved;

    // Everything from here on is relative to this one folder: a link swapped meanwhile cannot move the
    // temporary file, the rename or the clean-up anywhere else.
    const int folder = ::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return errorFromErrno(errno);
    const DescriptorCloser closer{folder};
    const char* name = target.name.c_str();

    // Only a regular file is replaced: a directory, FIFO or device at the name stays as it is, and so
    // does a link that appeared there since the name was resolved.
    struct stat st {};
    const bool exists = ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) return errorFromErrno(errno);
    if (exists && S_ISLNK(st.st_mode)) return errorFromErrno(ELOOP);
    if (exists && !S_ISREG(st.st_mode)) return notARegularFile(st);

    // Run as root, a link is followed only to a file (or, for a new file, into a folder) of the link's
    // own owner: a link planted in a data folder must not let a save replace a file of the system. The
    // owner is looked at on what was opened, so no swap can come between the look and the save.
    if (target.linked && ::geteuid() == 0) {
        struct stat owner = st;
        if (!exists && ::fstat(folder, &owner) != 0) return errorFromErrno(errno);
        if (owner.st_uid != target.linkOwner) return errorFromErrno(EACCES);
    }

    // The temporary file goes beside the target, so the rename stays within one file system.
    std::string temporary;
    int fd = -1;
    const Status made = makeUnderFreshName(
        [&] { return temporaryName(target.name); },
        [&](const std::string& fresh) -> Status {
            fd = ::openat(folder, fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) return errorFromErrno(errno);
            temporary = fresh;
            return {};
        });
    if (!made) return made.error();

    // Keep the permissions of the file being replaced; a new file gets the usual 0644 less umask.
    mode_t mode = 0666;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd, mode);

    Status written;
    try {
        for (std::string_view piece = next(); written && !piece.empty(); piece = next())
            written = writeAll(fd, piece);
    } catch (...) {
        // A piece that could not be made (memory ran out): the file stays as it was, and nothing is left.
        ::close(fd);
        ::unlinkat(folder, temporary.c_str(), 0);
        throw;
    }
    if (written && faultyFsync(fd) != 0) written = errorFromErrno(errno);
    if (::close(fd) != 0 && written) written = errorFromErrno(errno);
    if (written && faultyRenameat(folder, temporary.c_str(), folder, name) != 0)
        written = errorFromErrno(errno);
    if (!written) ::unlinkat(folder, temporary.c_str(), 0);
    return written;
}

Status writeTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return writeFileAtomic(path, bytes);
}

}  // namespace sys
