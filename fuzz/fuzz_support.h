#pragma once

// Helpers shared by the fuzz targets: a checked invariant that aborts loudly, and a scratch file for
// the readers that take a path.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#define FUZZ_CHECK(cond)                                                                      \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

namespace fuzz {

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A file of a private temporary directory, rewritten for every input and removed at exit.
class ScratchFile {
  public:
    explicit ScratchFile(const std::string& name) {
        std::error_code ec;
        std::filesystem::path base =
            std::filesystem::exists("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "dyzury-fuzz.XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        dir_ = pattern;
        path_ = dir_ + "/" + name;
    }
    ~ScratchFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }

    void write(std::string_view bytes) const {
        int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        FUZZ_CHECK(fd >= 0);
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            FUZZ_CHECK(n > 0);
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }

  private:
    std::string dir_;
    std::string path_;
};

// What every line of the text reader must satisfy: it fits the 255-byte limit and holds neither the
// CR that ends lines nor the Ctrl-Z that ends the file.
inline bool isCleanLine(std::string_view line) {
    return line.size() <= 255 && line.find('\r') == std::string_view::npos &&
           line.find('\x1A') == std::string_view::npos;
}

}  // namespace fuzz
