#pragma once

#include <functional>
#include <vector>

namespace tv {

// Pairs every change made to the terminal with its undo: each step registers the undo right after it
// succeeds, and the guard runs them in reverse order when it is restored or destroyed, so a failure half
// way through setting up leaves the terminal as it was.
class TerminalGuard {
  public:
    TerminalGuard() = default;
    ~TerminalGuard() { restore(); }
    TerminalGuard(const TerminalGuard&) = delete;
    TerminalGuard& operator=(const TerminalGuard&) = delete;

    void add(std::function<void()> undo) { undo_.push_back(std::move(undo)); }
    void restore() noexcept;

  private:
    std::vector<std::function<void()>> undo_;
};

}  // namespace tv
