#include "roster/roster_preload.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "sys/text_file.h"

namespace roster {

namespace {

// A result whose messages come out the same whenever the file is read: anything else (a read error, no
// access) is read again at the moment of use, where the user sees what it says then.
bool reusable(const RosterReadResult& result, sys::FileSnapshot::State before) {
    if (before == sys::FileSnapshot::State::Missing)
        return !result.opened && result.error && result.error->code == ENOENT;
    return before == sys::FileSnapshot::State::Regular && result.opened && !result.error;
}

}  // namespace

std::unique_ptr<RosterPreload> RosterPreload::startIfWorthIt(std::string path, std::size_t worthFrom) {
    const std::optional<std::size_t> size = sys::regularFileSize(path);
    if (!size || *size < worthFrom) return nullptr;
    return std::make_unique<RosterPreload>(std::move(path));
}

RosterPreload::RosterPreload(std::string path) : path_(std::move(path)) {
    try {
        thread_.start([this] { read(); });
    } catch (const std::system_error&) {
        // No thread to be had: the roster window reads the file itself.
        usable_ = false;
    }
}

RosterPreload::~RosterPreload() {
    finish();
}

void RosterPreload::read() noexcept {
    try {
        before_ = sys::FileSnapshot::take(path_);
        result_ = ReadRosterFile(path_, duties_);
        // Changed while it was being read: what was read may be neither the old file nor the new.
        usable_ = reusable(result_, before_.state()) && before_.stillSame(path_);
    } catch (...) {
        // Whatever went wrong here, the roster window reads the file itself.
        usable_ = false;
    }
    // Whatever was read is given back by take or discard, on the thread that uses the roster.
    if (!usable_) before_.release();
}

void RosterPreload::finish() {
    if (thread_.joinable()) thread_.join();
}

std::optional<RosterReadResult> RosterPreload::take(const std::string& path, DutyCollection& duties) {
    finish();
    std::optional<RosterReadResult> taken;
    // The first start's setup dialog may have waited for minutes: a file copied in meanwhile is the one
    // to load.
    if (usable_ && path == path_ && duties.empty() && before_.stillSame(path)) {
        duties.swap(duties_);
        taken = std::move(result_);
    }
    discard();
    return taken;
}

void RosterPreload::discard() {
    finish();
    usable_ = false;
    before_.release();
    duties_.clear();
}

}  // namespace roster
