#pragma once

#include <pthread.h>

#include <functional>

namespace sys {

// A thread for work meant to run beside its creator, started on another processor than the creator's.
// Linux tends to put a new thread on the processor of the thread that made it, where it waits until
// that one blocks or the balancer moves one of them, which may take milliseconds: the work would then
// run after the creator's instead of beside it. Once running, the thread may go anywhere its creator
// may.
class SideThread {
  public:
    SideThread() = default;
    // Waits for the thread.
    ~SideThread();
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    // Starts body, which must not throw, when no thread is running yet. Throws std::system_error when no
    // thread can be had.
    void start(std::function<void()> body);
    bool joinable() const { return started_; }
    void join();

  private:
    pthread_t thread_{};
    bool started_ = false;
};

}  // namespace sys
