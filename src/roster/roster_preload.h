#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "roster/duty_collection.h"
#include "roster/roster_file.h"
#include "sys/file_snapshot.h"
#include "sys/side_thread.h"

namespace roster {

// The default roster read on a thread of its own while the rest of the program starts, so the start
// costs the longer of the two instead of their sum. Its duties go to the roster window only when the
// file there is still the one that was read; otherwise the window reads it as it would without this.
class RosterPreload {
  public:
    // Below this a roster is read in a moment: a thread of its own would cost the start more (and more
    // memory) than it saves.
    static constexpr std::size_t kWorthFrom = 1u << 20;

    // A preload of path when a regular file of at least worthFrom bytes is there; nothing otherwise.
    static std::unique_ptr<RosterPreload> startIfWorthIt(std::string path,
                                                         std::size_t worthFrom = kWorthFrom);

    // Starts reading path; the caller holds the data folder (or knows it cannot be locked).
    explicit RosterPreload(std::string path);
    // Waits for the read, which never outlives the preload.
    ~RosterPreload();
    RosterPreload(const RosterPreload&) = delete;
    RosterPreload& operator=(const RosterPreload&) = delete;

    // Waits for the read and, when path is the name read, duties is empty and the file at path is still
    // the one read (or there is still none), moves the duties read into duties and returns what
    // ReadRosterFile said. Otherwise returns nothing and leaves duties alone. Either way the preload is
    // spent: its memory is given back, and a later call returns nothing.
    std::optional<RosterReadResult> take(const std::string& path, DutyCollection& duties);

    // Waits for the read and gives its memory back, unused.
    void discard();
    // Waits for the read to end; what it read is still taken only by take's rules.
    void wait() { finish(); }

  private:
    void read() noexcept;
    void finish();

    std::string path_;
    sys::FileSnapshot before_;
    DutyCollection duties_;
    RosterReadResult result_;
    // Set by the thread: the result may be used (no exception, the file the same from start to end).
    bool usable_ = false;
    sys::SideThread thread_;
};

}  // namespace roster
