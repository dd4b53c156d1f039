#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A TCP server on 127.0.0.1 and a port the system picks, serving each connection on a thread of its own
// with the test's behaviour, and ended by the test (its destructor stops and joins it).
class LoopbackServer {
  public:
    using Bytes = std::vector<std::uint8_t>;
    // One connection: its socket and whether the server is being ended. Returns the bytes kept.
    using Behaviour = std::function<Bytes(int fd, const std::atomic<bool>& stopping)>;

    explicit LoopbackServer(Behaviour behaviour, int receiveBuffer = 0) : behaviour_(std::move(behaviour)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0) throw std::runtime_error("socket");
        // Set before listening, so accepted sockets take it: a small window fills sooner.
        if (receiveBuffer > 0)
            ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            throw std::runtime_error("bind");
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string url(const std::string& scheme) const {
        return scheme + "://127.0.0.1:" + std::to_string(port_);
    }
    // The bytes kept of each connection ended so far, in order.
    std::vector<Bytes> connections() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return done_;
    }
    // Waits (a few seconds at most) until n connections have ended.
    std::vector<Bytes> waitFor(std::size_t n) const {
        std::unique_lock<std::mutex> hold(mutex_);
        changed_.wait_for(hold, std::chrono::seconds(5), [&] { return done_.size() >= n; });
        return done_;
    }

    // Behaviours. Reads until the client ends the connection.
    static Bytes readAll(int fd, const std::atomic<bool>& stopping) {
        Bytes got;
        while (!stopping) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            std::uint8_t buf[4096];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            got.insert(got.end(), buf, buf + n);
        }
        return got;
    }
    // Reads nothing until the server is ended.
    static Bytes neverRead(int, const std::atomic<bool>& stopping) {
        while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return {};
    }

  private:
    void serve() {
        std::vector<std::thread> clients;
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            clients.emplace_back([this, fd] {
                Bytes kept = behaviour_(fd, stopping_);
                ::close(fd);
                std::lock_guard<std::mutex> hold(mutex_);
                done_.push_back(std::move(kept));
                changed_.notify_all();
            });
        }
        for (auto& t : clients) t.join();
    }

    Behaviour behaviour_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Bytes> done_;
};

}  // namespace testing_support
