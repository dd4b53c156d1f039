#include "sys/side_thread.h"

#include <sched.h>

#include <memory>
#include <system_error>
#include <utility>

namespace sys {

namespace {

struct Start {
    std::function<void()> body;
    cpu_set_t allowed;  // where the creator may run, and so the thread once started
    bool restore = false;
};

void* run(void* arg) {
    std::unique_ptr<Start> start(static_cast<Start*>(arg));
    if (start->restore)
        (void)::pthread_setaffinity_np(::pthread_self(), sizeof start->allowed, &start->allowed);
    start->body();
    return nullptr;
}

}  // namespace

void SideThread::start(std::function<void()> body) {
    if (started_) throw std::system_error(std::make_error_code(std::errc::invalid_argument));
    auto start = std::make_unique<Start>();
    start->body = std::move(body);
    pthread_attr_t attr;
    if (int e = ::pthread_attr_init(&attr); e != 0) throw std::system_error(e, std::generic_category());
    // Kept off the creator's processor only for the start; with one processor allowed there is no other.
    const int here = ::sched_getcpu();
    if (here >= 0 &&
        ::pthread_getaffinity_np(::pthread_self(), sizeof start->allowed, &start->allowed) == 0 &&
        CPU_ISSET(here, &start->allowed) && CPU_COUNT(&start->allowed) > 1) {
        cpu_set_t elsewhere = start->allowed;
        CPU_CLR(here, &elsewhere);
        start->restore = ::pthread_attr_setaffinity_np(&attr, sizeof elsewhere, &elsewhere) == 0;
    }
    int e = ::pthread_create(&thread_, &attr, run, start.get());
    if (e != 0 && start->restore) {
        // Refused with the processors given: as any thread would start.
        (void)::pthread_attr_destroy(&attr);
        (void)::pthread_attr_init(&attr);
        start->restore = false;
        e = ::pthread_create(&thread_, &attr, run, start.get());
    }
    (void)::pthread_attr_destroy(&attr);
    if (e != 0) throw std::system_error(e, std::generic_category());
    (void)start.release();
    started_ = true;
}

SideThread::~SideThread() {
    join();
}

void SideThread::join() {
    if (!started_) return;
    (void)::pthread_join(thread_, nullptr);
    started_ = false;
}

}  // namespace sys
