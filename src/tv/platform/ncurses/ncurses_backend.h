#pragma once

#include <memory>

#include "tv/core/backend.h"

namespace tv {

// The real terminal, through ncursesw. Construction takes over the terminal (the controlling terminal when
// standard input or output is not one) and destruction gives it back as it was; so do SIGTERM, SIGHUP,
// SIGINT and SIGQUIT, which end the wait with WaitResult::Terminate, and crashes. One instance at a time.
class NcursesBackend final : public Backend {
  public:
    // Throws std::runtime_error, its text in Polish (UTF-8, for standard error), when no terminal can be
    // used.
    NcursesBackend();
    ~NcursesBackend() override;
    NcursesBackend(const NcursesBackend&) = delete;
    NcursesBackend& operator=(const NcursesBackend&) = delete;

    Point size() const override;
    WaitResult waitEvent(Event& event, int timeoutMs) override;
    void show(const ScreenBuffer& screen) override;
    void setCursor(Point where, bool visible, bool insertShape) override;
    int endSignal() const override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tv
