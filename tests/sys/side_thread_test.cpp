/*
 * Checks that a helper thread starts on a processor other than its creator's when there is one,
 * and afterwards has the same allowed processors as its creator. Each test first pins the calling
 * thread to a chosen set, so the expected sets are known, and the thread records where it ran in a
 * shared record that is read after it has ended.
 */
#include "sys/side_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <system_error>
#include <vector>

namespace {

// Restricts the calling thread to some processors for a test's life.
class Pinned {
  public:
    explicit Pinned(const cpu_set_t& set) {
        ::pthread_getaffinity_np(::pthread_self(), sizeof saved_, &saved_);
        ok_ = ::pthread_setaffinity_np(::pthread_self(), sizeof set, &set) == 0;
    }
    // Puts the saved set back, so that later tests in this program are not confined to these
    // processors.
    ~Pinned() { ::pthread_setaffinity_np(::pthread_self(), sizeof saved_, &saved_); }
    bool ok() const { return ok_; }

  private:
    cpu_set_t saved_;
    bool ok_ = false;
};

std::vector<int> allowedProcessors() {
    cpu_set_t set;
    std::vector<int> out;
    if (::pthread_getaffinity_np(::pthread_self(), sizeof set, &set) != 0) return out;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) out.push_back(cpu);
    return out;
}

struct Seen {
    // Stays -1 until the thread has run, which matches no processor.
    std::atomic<int> cpu{-1};
    cpu_set_t allowed;
};

void look(Seen& seen) {
    seen.cpu = ::sched_getcpu();
    ::pthread_getaffinity_np(::pthread_self(), sizeof seen.allowed, &seen.allowed);
}

TEST(SideThreadTest, RunsBesideItsCreatorOnAnotherProcessorAndMayThenGoWhereverItMay) {
    const std::vector<int> cpus = allowedProcessors();
    if (cpus.size() < 2) GTEST_SKIP() << "one processor only";
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(cpus[0], &two);
    CPU_SET(cpus[1], &two);
    const Pinned pinned(two);
    ASSERT_TRUE(pinned.ok());
    int checked = 0;
    // The creator may itself move between the two while the thread starts; such a round tells nothing.
    for (int round = 0; round < 20 && checked < 5; ++round) {
        // Declared before the thread so that it outlives it; the thread writes into it by
        // reference.
        Seen seen;
        sys::SideThread thread;
        const int before = ::sched_getcpu();
        thread.start([&] { look(seen); });
        const int after = ::sched_getcpu();
        thread.join();
        EXPECT_FALSE(thread.joinable());
        EXPECT_TRUE(CPU_EQUAL(&seen.allowed, &two)) << "the creator's processors once started";
        // If the creator moved, it is unknown which processor it was on when the thread was
        // placed.
        if (before != after) continue;
        EXPECT_NE(seen.cpu.load(), before);
        ++checked;
    }
    // Fails the test if every round was thrown out, so it can't pass without having compared
    // anything.
    EXPECT_GT(checked, 0);
}

TEST(SideThreadTest, WithOneProcessorAllowedItRunsThere) {
    const std::vector<int> cpus = allowedProcessors();
    ASSERT_FALSE(cpus.empty());
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpus.back(), &one);
    const Pinned pinned(one);
    ASSERT_TRUE(pinned.ok());
    Seen seen;
    {
        sys::SideThread thread;
        thread.start([&] { look(seen); });
        // The first thread has not been joined yet, so a second start must throw and not replace
        // it.
        EXPECT_THROW(thread.start([] {}), std::system_error) << "one thread at a time";
    }  // the destructor waits for it
    EXPECT_EQ(seen.cpu.load(), cpus.back());
    EXPECT_TRUE(CPU_EQUAL(&seen.allowed, &one));
}

}  // namespace
