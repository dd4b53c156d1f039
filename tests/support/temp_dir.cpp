/*
 * Gives a test a fresh directory of its own and makes it the working directory until the object is
 * destroyed, when the old one comes back and the tree is deleted.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
    // mkdtemp replaces the X's in place, so it needs a writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "dyzury-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Errors go to ec and are ignored, since a destructor must not throw.
    std::filesystem::current_path(previous_, ec);
    // Make everything removable again, whatever permissions a test left. Links are skipped: changing
    // the permissions of a link changes its target, and a test's link may point at /dev/zero.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec)) {
        if (entry.is_symlink(ec)) continue;
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
}

// name is relative to the directory; a parent such as dane must already exist.
void TempDir::write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    std::ostringstream s;
    // A missing file reads as empty, the same as an empty one; exists tells them apart.
    s << in.rdbuf();
    return s.str();
}

bool TempDir::exists(const std::string& name) const {
    return std::filesystem::exists(path_ + "/" + name);
}

}  // namespace testing_support
