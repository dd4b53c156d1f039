#include "sys/loadable_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "text/cp852.h"

namespace sys {

namespace {

using namespace text::literals;

// The loader's own words (English, naming the file) as the program shows text.
Error loaderError(const char* why, std::string_view otherwise) {
    return Error{ENOENT, why ? text::utf8ToCp852(why) : std::string(otherwise)};
}

}  // namespace

Result<void*> moduleSymbol(const std::string& path, const char* symbol) {
    // RTLD_LOCAL keeps the module's libraries out of the program's own lookups. The handle is never
    // closed: the libraries behind it keep process-long caches (fonts), and a second open is free.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        return loaderError(::dlerror(), text::utf8ToCp852(path) + std::string(": nie można otworzyć"_cp));
    }
    ::dlerror();
    void* address = ::dlsym(handle, symbol);
    if (!address)
        return loaderError(nullptr, text::utf8ToCp852(path) + std::string(": brak symbolu "_cp) + symbol);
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
