#include "sys/loadable_module.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "sys/folder_path.h"
#include "text/cp852.h"

namespace sys {

namespace {

// This program's ELF class and byte order: a module built for others cannot be loaded, so it is refused
// here as not a module.
using ElfHeader = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kOwnByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
static_assert(sizeof(void*) == 8, "the module check reads 64-bit ELF headers");

// Whether the bytes [offset, offset + count * size) lie within a file of fileSize bytes.
bool fits(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t fileSize) {
    if (offset > fileSize) return false;
    if (size != 0 && count > (fileSize - offset) / size) return false;
    return true;
}

bool readAt(int fd, void* into, std::size_t length, std::uint64_t offset) {
    auto* to = static_cast<char*>(into);
    while (length > 0) {
        const ssize_t n = ::pread(fd, to, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        to += n;
        length -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// Whether the file at path is whole as a shared object of this program's kind: a regular file that
// starts with an ELF header and holds every byte its program and section headers name. The loader maps
// the segments the headers describe, and touching a page past the end of a truncated file kills the
// program with SIGBUS instead of giving an error, so a cut file is refused before it is opened.
bool wholeSharedObject(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    ElfHeader header{};
    if (fileSize < sizeof header || !readAt(fd, &header, sizeof header, 0)) return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kOwnClass ||
        header.e_ident[EI_DATA] != kOwnByteOrder || header.e_type != ET_DYN ||
        header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0)
        return false;
    if (!fits(header.e_phoff, header.e_phnum, header.e_phentsize, fileSize)) return false;
    if (header.e_shoff != 0 && !fits(header.e_shoff, header.e_shnum, header.e_shentsize, fileSize))
        return false;
    std::vector<ProgramHeader> segments(header.e_phnum);
    if (!readAt(fd, segments.data(), segments.size() * sizeof(ProgramHeader), header.e_phoff)) return false;
    for (const ProgramHeader& segment : segments)
        if (segment.p_type == PT_LOAD && !fits(segment.p_offset, 1, segment.p_filesz, fileSize)) return false;
    return true;
}

}  // namespace

Status checkSharedObject(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int code = errno;
        return Error{code, text::utf8ToCp852(path) + ": " + describeErrno(code)};
    }
    const bool whole = wholeSharedObject(fd);
    ::close(fd);
    if (!whole) return Error{ENOEXEC, text::utf8ToCp852(path + ": plik jest ucięty albo nie jest modułem")};
    return {};
}

namespace {

// "M: brak biblioteki L" for a library the module needs and the system lacks, else "M: nie można
// otworzyć", in UTF-8.
std::string openFailure(const std::string& path, std::string_view why) {
    constexpr std::string_view kMissing = ": cannot open shared object file";
    const std::size_t at = why.find(kMissing);
    if (at != std::string_view::npos && why.substr(0, at) != path)
        return path + ": brak biblioteki " + std::string(why.substr(0, at));
    return path + ": nie można otworzyć";
}

}  // namespace

Result<void*> moduleSymbol(const std::string& path, const char* symbol) {
    if (Status whole = checkSharedObject(path); !whole) return whole.error();
    // RTLD_LOCAL keeps the module's libraries out of the program's own symbol lookups. The handle is never
    // dlclosed: fontconfig and pango keep process-wide caches (fonts) that must outlive any one call, and
    // a second dlopen of the same path only returns the loaded handle.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror's text is English; what it names is kept: the library the module needs and lacks.
        const char* why = ::dlerror();
        return Error{ENOENT, text::utf8ToCp852(openFailure(path, why ? why : ""))};
    }
    void* address = ::dlsym(handle, symbol);
    if (!address) return Error{ENOENT, text::utf8ToCp852(path + ": brak symbolu " + symbol)};
    return address;
}

std::string executableFolder() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    if (path.find('/') == std::string::npos) return {};
    return folderOf(path);
}

}  // namespace sys
