#include "support/local_user.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

// useradd and userdel lock /etc/passwd; test programs run side by side may meet there for a moment.
bool runWithRetries(const std::string& command) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int status = std::system((command + " >/dev/null 2>&1").c_str());
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
        ::usleep(100000);
    }
    return false;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

LocalUser::LocalUser() {
    if (::geteuid() != 0) return;
    static std::atomic<int> count{0};
    name_ = "dyztest" + std::to_string(::getpid()) + "x" + std::to_string(count++);
    if (!runWithRetries("useradd --no-create-home --user-group --shell /usr/sbin/nologin " + name_)) return;
    const passwd* account = ::getpwnam(name_.c_str());
    if (!account) return;
    uid_ = account->pw_uid;
    gid_ = account->pw_gid;
    ok_ = true;
}

LocalUser::~LocalUser() {
    if (!name_.empty() && ::geteuid() == 0) (void)runWithRetries("userdel " + name_);
}

ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& dir, uid_t uid, gid_t gid) {
    char outName[] = "/tmp/dyztest-out-XXXXXX";
    char errName[] = "/tmp/dyztest-err-XXXXXX";
    const int outFd = ::mkstemp(outName);
    const int errFd = ::mkstemp(errName);
    ProgramRun run;
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        if (uid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    if (child > 0 && WIFEXITED(status)) run.code = WEXITSTATUS(status);
    ::close(outFd);
    ::close(errFd);
    run.out = fileText(outName);
    run.err = fileText(errName);
    ::unlink(outName);
    ::unlink(errName);
    return run;
}

}  // namespace testing_support
