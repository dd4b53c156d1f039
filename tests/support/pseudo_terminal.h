#pragma once

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// A pseudo-terminal standing in for a serial device. The test keeps its own slave descriptor open, so
// the master stays readable while the port under test is closed.
class Pty {
  public:
    Pty() {
        char name[128];
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
        path_ = name;
    }
    ~Pty() {
        ::close(master_);
        ::close(slave_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& path() const { return path_; }
    int slave() const { return slave_; }
    // What the port wrote: waits for `want` bytes (at most a few seconds), then takes whatever else is
    // already there. With want 0 it gives the kernel a moment to pass bytes on that should not be there.
    std::vector<std::uint8_t> read(std::size_t want) const {
        std::vector<std::uint8_t> got;
        pollfd p{master_, POLLIN, 0};
        auto waitMs = [&] {
            if (got.size() < want) return 3000;
            return want == 0 && got.empty() ? 50 : 0;
        };
        while (::poll(&p, 1, waitMs()) > 0) {
            std::uint8_t buf[4096];
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            got.insert(got.end(), buf, buf + n);
        }
        return got;
    }
    // Whether nothing written is waiting to be read, right now.
    bool nothingWaiting() const {
        pollfd p{master_, POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

}  // namespace testing_support
