#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

inline constexpr const char* kSer2net = "/usr/sbin/ser2net";

// A port on 127.0.0.1 that the system picked and nobody listens on now (0 if it would not pick one); it
// stays free a moment later for another program to take, or for a test to find nobody there.
inline std::uint16_t freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    // Port 0: the system picks a free one.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
        a.sin_port = 0;
    ::close(fd);
    return ntohs(a.sin_port);
}

// A real ser2net in front of a device (the test's pseudo-terminal), on 127.0.0.1 and a port the system
// picked, in the foreground with only the configuration given here; the test ends it.
class Ser2net {
  public:
    static bool installed() { return ::access(kSer2net, X_OK) == 0; }

    // telnet: "telnet(rfc2217)" for RFC 2217, empty for raw TCP.
    Ser2net(const std::string& device, bool rfc2217) {
        port_ = freeLoopbackPort();
        const std::string accepter = std::string("  accepter: ") + (rfc2217 ? "telnet(rfc2217)," : "") +
                                     "tcp,127.0.0.1," + std::to_string(port_);
        // The device starts at other settings than the board's, so the test sees the settings change.
        const std::vector<std::string> yaml = {"connection: &board", accepter,
                                               "  connector: serialdev," + device + ",9600n81,local",
                                               "  options:", "    kickolduser: true"};
        // ser2net replaces its pid file and removes it at the end: never give it a path that is not
        // the test's own (at /dev/null it would leave the machine without /dev/null).
        // In a folder of its own, made for it: ser2net, run as root, would follow a link planted at a
        // name others can guess in the shared temporary folder.
        pidFolder_ = "/tmp/dyzury-ser2net-XXXXXX";
        if (::mkdtemp(pidFolder_.data()) == nullptr) throw std::runtime_error("mkdtemp");
        pidFile_ = pidFolder_ + "/ser2net.pid";
        std::vector<std::string> args = {kSer2net, "-n", "-u", "-P", pidFile_};
        for (const auto& line : yaml) {
            args.push_back("-Y");
            args.push_back(line);
        }
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            // ser2net's notes ("Unable to start mdns") are nothing for the test's output.
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            ::execv(kSer2net, argv.data());
            ::_exit(127);
        }
        waitUntilListening();
    }
    ~Ser2net() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::unlink(pidFile_.c_str());
        ::rmdir(pidFolder_.c_str());
    }
    Ser2net(const Ser2net&) = delete;
    Ser2net& operator=(const Ser2net&) = delete;

    std::uint16_t port() const { return port_; }
    bool listening() const { return listening_; }

  private:
    std::string pidFolder_;
    std::string pidFile_;
    // Listening shows in /proc/net/tcp as state 0A on 127.0.0.1 (0100007F) and the port.
    void waitUntilListening() {
        char want[32];
        std::snprintf(want, sizeof want, "0100007F:%04X", port_);
        for (int round = 0; round < 250 && !listening_; ++round) {
            FILE* f = std::fopen("/proc/net/tcp", "r");
            char line[512];
            while (f && std::fgets(line, sizeof line, f)) {
                const std::string l = line;
                if (l.find(want) != std::string::npos && l.find(" 0A ") != std::string::npos)
                    listening_ = true;
            }
            if (f) std::fclose(f);
            if (!listening_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::uint16_t port_ = 0;
    pid_t pid_ = -1;
    bool listening_ = false;
};

}  // namespace testing_support
