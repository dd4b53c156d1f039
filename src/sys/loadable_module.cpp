#include "sys/loadable_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>

#include "text/cp852.h"

namespace sys {

Result<void*> moduleSymbol(const std::string& path, const char* symbol) {
    // RTLD_LOCAL keeps the module's libraries out of the program's own lookups. The handle is never
    // closed: the libraries behind it keep process-long caches (fonts), and a second open is free.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // The loader's own words, English, naming the file.
        const char* why = ::dlerror();
        return Error{ENOENT, text::utf8ToCp852(why ? std::string(why) : path + ": nie można otworzyć")};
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
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace sys
