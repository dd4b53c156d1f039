/*
 * Checks that a process started as root can take on the user and group of a folder's owner for
 * good. The change can't be undone within a process, so it runs in a forked child that sends what
 * it became back through a pipe, and the parent compares that record. A failing call is made in
 * the test process itself, since it must change nothing.
 */
#include "sys/identity.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// What a child process became after taking on a folder owner's identity.
struct Became {
    bool changed = false;  // becomeOwnerOf gave no failure
    uid_t uid = 0;
    gid_t gid = 0;
    bool inExtraGroup = false;
    bool rootRegained = false;
};

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr const char* kExtraGroup = "dialout";

// The change happens in a child, so the test program stays root.
Became inChild(const std::string& folder) {
    // Without a pipe the default record comes back, whose changed is false, so the callers' checks
    // fail.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        Became b;
        b.changed = !sys::becomeOwnerOf(folder, kExtraGroup);
        b.uid = ::geteuid();
        b.gid = ::getegid();
        // The first getgroups call only counts the groups; a failure gives -1, which max turns
        // into an empty list.
        std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        const int n = ::getgroups(static_cast<int>(groups.size()), groups.data());
        const group* extra = ::getgrnam(kExtraGroup);
        b.inExtraGroup =
            extra && n >= 0 && std::find(groups.begin(), groups.end(), extra->gr_gid) != groups.end();
        // Tried after the ids and groups are recorded, because success would change them.
        b.rootRegained = ::setuid(0) == 0;
        (void)!::write(pipeFds[1], &b, sizeof b);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // The raw bytes of the record can cross the pipe because it holds plain values and both ends
    // run the same program.
    Became b;
    const bool read = ::read(pipeFds[0], &b, sizeof b) == static_cast<ssize_t>(sizeof b);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(read);
    return b;
}

class BecomeOwner : public testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "only root changes its identity";
    }
    testing_support::TempDir dir;
};

TEST_F(BecomeOwner, RootTakesOnTheFolderOwnersUserAndGroupAndCannotGoBack) {
    ::mkdir("owned", 0755);
    ASSERT_EQ(::chown("owned", kNobody, kNoGroup), 0);
    const Became b = inChild(dir.path() + "/owned");
    EXPECT_TRUE(b.changed);
    EXPECT_EQ(b.uid, kNobody);
    EXPECT_EQ(b.gid, kNoGroup);
    // A machine may have no such group; the user and group checks still count there.
    if (::getgrnam(kExtraGroup)) {
        EXPECT_TRUE(b.inExtraGroup);
    }
    EXPECT_FALSE(b.rootRegained);
}

TEST_F(BecomeOwner, AFolderOfRootsLeavesRootAsItIs) {
    const Became b = inChild(dir.path());
    EXPECT_TRUE(b.changed);
    EXPECT_EQ(b.uid, 0u);
    // Here the owner is root, so setuid(0) still succeeds.
    EXPECT_TRUE(b.rootRegained);
}

TEST_F(BecomeOwner, AFolderThatCannotBeLookedAtStopsBeforeAnyChange) {
    const auto failed = sys::becomeOwnerOf(dir.path() + "/missing", kExtraGroup);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->step, sys::IdentityStep::checkOwner);
    EXPECT_EQ(failed->code, ENOENT);
    EXPECT_EQ(::geteuid(), 0u);
}

}  // namespace
