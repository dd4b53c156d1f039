#include "tv/platform/ncurses/terminal_guard.h"

namespace tv {

void TerminalGuard::restore() noexcept {
    while (!undo_.empty()) {
        auto undo = std::move(undo_.back());
        undo_.pop_back();
        try {
            undo();
        } catch (...) {
            // The remaining steps must still run; a terminal left half restored is worse.
        }
    }
}

}  // namespace tv
