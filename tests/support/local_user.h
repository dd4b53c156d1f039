#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// A local user made for one test (useradd with a name of its own, with a group of the same name) and
// removed with its group when the test ends. Only root can make one: ok() is false otherwise, or when
// the system refused.
class LocalUser {
  public:
    LocalUser();
    ~LocalUser();
    LocalUser(const LocalUser&) = delete;
    LocalUser& operator=(const LocalUser&) = delete;

    bool ok() const { return ok_; }
    const std::string& name() const { return name_; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }

  private:
    std::string name_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool ok_ = false;
};

// What a program run to its end gave: its exit code (-1 when it did not end normally) and its output.
struct ProgramRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs argv in dir, as the user uid with group gid and no other groups when uid is not 0, else as the
// caller; standard input is empty.
ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& dir, uid_t uid = 0,
                      gid_t gid = 0);

}  // namespace testing_support
