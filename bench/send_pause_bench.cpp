// What a sending costs the machine: a four-line duty goes through the real serial port to a pseudo-terminal,
// paced by the real clock. Reports the CPU time of the whole sending and of its pauses alone; the pauses
// should cost nothing beyond one wake-up each.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "display/display_link.h"
#include "display/send_lines.h"
#include "sys/clock.h"
#include "sys/port/tty_port.h"
#include "sys/port_lock.h"

namespace {

using namespace std::chrono_literals;

struct ThreadUsage {
    double cpuUs = 0;
    long contextSwitches = 0;
};

// CPU time from the thread's own clock, which is exact; context switches from the kernel's count.
ThreadUsage threadUsage() {
    timespec cpu{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    rusage u{};
    ::getrusage(RUSAGE_THREAD, &u);
    return {static_cast<double>(cpu.tv_sec) * 1e6 + static_cast<double>(cpu.tv_nsec) / 1e3,
            u.ru_nvcsw + u.ru_nivcsw};
}

// The real clock, with the cost of each pause and how late it ended written down.
class PauseMeter final : public sys::Clock {
  public:
    sys::Date today() const override { return real_.today(); }
    TimePoint now() const override { return real_.now(); }
    void sleepUntil(TimePoint deadline) override {
        const ThreadUsage before = threadUsage();
        real_.sleepUntil(deadline);
        const auto late = real_.now() - deadline;
        const ThreadUsage after = threadUsage();
        ++pauses;
        cpuUs += after.cpuUs - before.cpuUs;
        contextSwitches += after.contextSwitches - before.contextSwitches;
        lateUs = std::max(
            lateUs, static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(late).count()));
    }

    int pauses = 0;
    double cpuUs = 0;
    long contextSwitches = 0;
    double lateUs = 0;

  private:
    sys::SystemClock real_;
};

// The board's end of the line: a pseudo-terminal whose slave the port opens. Our own slave descriptor stays
// open, so the master keeps its bytes while the port is closed between frames. The port lock goes into a
// private directory, not the machine's.
class PtyBoard {
  public:
    PtyBoard() {
        char name[128];
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) std::abort();
        std::string tmpl = (std::filesystem::temp_directory_path() / "dyzury-send-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        lockDir_ = tmpl;
        path_ = name;
        sys::setLockDirectories({lockDir_});
    }
    ~PtyBoard() {
        sys::resetLockDirectories();
        ::close(master_);
        ::close(slave_);
        std::error_code ec;
        std::filesystem::remove_all(lockDir_, ec);
    }
    PtyBoard(const PtyBoard&) = delete;
    PtyBoard& operator=(const PtyBoard&) = delete;

    // The bytes that arrived so far.
    std::size_t drain() const {
        std::size_t total = 0;
        pollfd p{master_, POLLIN, 0};
        while (::poll(&p, 1, 100) > 0) {
            char buf[4096];
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            total += static_cast<std::size_t>(n);
        }
        return total;
    }

    const std::string& path() const { return path_; }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::string lockDir_;
};

class NoHooks final : public display::SendHooks {};

void SendFourLineDuty(benchmark::State& state) {
    PtyBoard board;
    const display::SendLinesText lines = {"APTEKA NR 1", "UL. DLUGA 12", "APTEKA POD LWEM", "UL. KROTKA 3"};
    std::size_t expected = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        expected += display::EncodeFrame(static_cast<std::uint8_t>(i + 1), lines[i]).size();

    PauseMeter clock;
    NoHooks hooks;
    sys::TtyPort port(board.path());
    double sendCpuUs = 0;
    long sendSwitches = 0;
    for (auto _ : state) {
        const ThreadUsage before = threadUsage();
        const display::SendResult result = display::SendLines(lines, display::kDutyBase, port, clock, hooks);
        const ThreadUsage after = threadUsage();
        sendCpuUs += after.cpuUs - before.cpuUs;
        sendSwitches += after.contextSwitches - before.contextSwitches;
        if (result.framesSent != 4 || result.portError() || result.portBusy())
            state.SkipWithError("send failed");
        if (board.drain() != expected) state.SkipWithError("the board did not get every byte");
    }
    const auto sends = static_cast<double>(state.iterations());
    const double pauses = clock.pauses > 0 ? clock.pauses : 1;
    state.counters["send_cpu_us"] = sendCpuUs / sends;
    state.counters["send_switches"] = static_cast<double>(sendSwitches) / sends;
    state.counters["pause_cpu_us"] = clock.cpuUs / pauses;
    state.counters["pause_switches"] = static_cast<double>(clock.contextSwitches) / pauses;
    state.counters["pause_late_us"] = clock.lateUs;
    state.counters["bytes"] = static_cast<double>(expected);
}
// One sending takes four pauses of 2.5 s, so one iteration each; --benchmark_repetitions=3 gives a median.
BENCHMARK(SendFourLineDuty)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
