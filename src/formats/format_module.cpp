#include "formats/format_module.h"

#include <cerrno>
#include <filesystem>
#include <string_view>

#include "sys/directory.h"
#include "sys/loadable_module.h"
#include "text/cp852.h"

namespace formats {

using namespace text::literals;

sys::Result<const FormatLibrary*> openFormatLibrary(const std::string& path) {
    constexpr std::string_view kCannotLoad = "nie można wczytać modułu PDF, kalendarza i kodowań: "_cp;
    // The usual fault is a module missing from an installation: the message says to reinstall.
    if (!sys::isRegularFile(path)) {
        constexpr std::string_view kMissing = " (zainstaluj program ponownie)"_cp;
        return sys::Error{kModuleUnusable, std::string(kCannotLoad) + std::string("brak pliku "_cp) +
                                               text::utf8ToCp852(path) + std::string(kMissing)};
    }
    auto entry = sys::moduleSymbol(path, kFormatLibraryEntry);
    // ENOEXEC: checkSharedObject found the file truncated (an unfinished copy or update) or not an ELF
    // shared object.
    if (!entry && entry.error().code == ENOEXEC)
        return sys::Error{kModuleUnusable,
                          std::string("moduł formaty.so jest uszkodzony: zainstaluj pakiet ponownie"_cp)};
    if (!entry) return sys::Error{kModuleUnusable, std::string(kCannotLoad) + entry.error().reason};
    const FormatLibrary* library = reinterpret_cast<FormatLibraryEntry>(*entry)(kFormatLibraryVersion);
    if (!library || library->size < sizeof(FormatLibrary)) {
        constexpr std::string_view kOtherVersion = " pochodzi z innej wersji programu"_cp;
        return sys::Error{kModuleUnusable,
                          std::string(kCannotLoad) + text::utf8ToCp852(path) + std::string(kOtherVersion)};
    }
    return library;
}

std::string formatModulePath() {
    const std::string folder = sys::executableFolder();
    const std::string_view build = DYZURY_BUILD_DIR;
    // The prefix must end at a folder boundary: for a build folder /a/build, /a/build/bin matches
    // and /a/build2 does not. The size is compared first, which keeps the index in range.
    if (folder.starts_with(build) && (folder.size() == build.size() || folder[build.size()] == '/'))
        return std::string(DYZURY_BUILD_MODULE_DIR) + "/" + kFormatModuleFile;
    // /proc/self/exe unreadable: the configured installation folder.
    if (folder.empty()) return std::string(DYZURY_MODULE_DIR) + "/" + kFormatModuleFile;
    const std::filesystem::path path =
        std::filesystem::path(folder) / DYZURY_MODULE_DIR_FROM_PROGRAM / kFormatModuleFile;
    return path.lexically_normal().string();
}

sys::Result<const FormatLibrary*> formatLibrary() {
    // Initialised once, even when threads call together. After a failure, a repaired module is
    // noticed only when the program starts again.
    static const sys::Result<const FormatLibrary*> library = openFormatLibrary(formatModulePath());
    return library;
}

}  // namespace formats
