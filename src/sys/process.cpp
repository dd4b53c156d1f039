#include "sys/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace sys {

namespace {

// This process's environment with LC_ALL=C and LANG=C in place of its locale variables, so the program's
// messages are the untranslated English ones the caller matches.
std::vector<std::string> cLocaleEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        // Old entries are dropped rather than followed by new ones, since getenv usually returns
        // the first of two with the same name.
        if (entry.starts_with("LC_ALL=") || entry.starts_with("LC_MESSAGES=") || entry.starts_with("LANG=") ||
            entry.starts_with("LANGUAGE="))
            continue;
        env.emplace_back(entry);
    }
    // LC_ALL outranks the other LC_ variables, so those may stay in the copy.
    env.emplace_back("LC_ALL=C");
    env.emplace_back("LANG=C");
    return env;
}

// The pointers lead into the strings' own buffers, so the vector must outlive them unchanged. The
// closing null is how exec finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ProcessOutcome runProcess(const std::vector<std::string>& argv, std::chrono::milliseconds limit) {
    ProcessOutcome outcome;
    if (argv.empty()) {
        outcome.startErrno = EINVAL;
        return outcome;
    }
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the new program; only the dup2 copies at 1 and 2
    // survive.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        outcome.startErrno = errno;
        return outcome;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A process group of its own, so the kill(-pid) at the time limit also ends the children it started.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<std::string> args = argv;
    std::vector<std::string> env = cLocaleEnvironment();
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(env);
    pid_t pid = 0;
    int spawned = ::posix_spawnp(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[1]);
    // posix_spawnp returns the error number instead of setting errno.
    if (spawned != 0) {
        ::close(fds[0]);
        outcome.startErrno = spawned;
        return outcome;
    }
    outcome.started = true;

    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    // End of file can arrive only because the parent's own write end is already closed.
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // Must come before poll, which takes a negative time as forever. Fractions are cut, so 0.6
        // ms left counts as 0.
        if (left.count() <= 0) {
            outcome.timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            outcome.timedOut = ready == 0;
            break;
        }
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // every writer has closed: the program has ended, or closed its output
        outcome.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // A negative pid means the group, whose number equals pid because the group was set to 0 at
    // the spawn.
    if (outcome.timedOut) ::kill(-pid, SIGKILL);

    int status = 0;
    for (;;) {
        // After a kill this blocks until the process is reaped; before the deadline it looks every
        // 10 ms.
        pid_t done = ::waitpid(pid, &status, outcome.timedOut ? 0 : WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return outcome;
        // Its output closed but it has not ended yet: wait for it until the deadline, then kill it.
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome.timedOut = true;
            ::kill(-pid, SIGKILL);
        } else {
            ::usleep(10000);
        }
    }
    // An exit code can accompany timedOut: the program may have exited while a child of its own
    // held the pipe open.
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

}  // namespace sys
