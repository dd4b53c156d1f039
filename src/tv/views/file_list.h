#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tv/views/list_viewer.h"

namespace tv {

// One directory entry as the file list announces it: DOS attribute byte, packed DOS time, size, name
// (the bytes the file system holds, in the locale's encoding, not code page 852; longer than DOS's 12
// characters if need be).
struct SearchRec {
    std::uint8_t attr = 0;
    std::uint32_t time = 0;
    std::uint32_t size = 0;
    std::string name;
};

// The most entries a file list holds; past it the user is warned and the rest are left out.
inline constexpr std::size_t kMaxFileListEntries = 16384;

// The entries of the current directory: the files matching a pattern, sorted by name, then the
// subdirectories (shown with a trailing '/') and "..". Names are shown in code page 852 (sys::shownFileName).
// It never changes directory. Each entry that gets the focus is announced to the owner with cmFileFocused
// (info: its SearchRec); choosing one announces cmFileDoubleClicked and confirms the owning dialog with cmOK.
class FileList : public ListViewer {
  public:
    FileList(const Rect& bounds, int numCols = 2, ScrollBar* scrollBar = nullptr);

    std::string getText(int item, int maxLen) override;
    void focusItem(int item) override;
    void selectItem(int item) override;

    // Fills the list from the current directory; the first entry, if any, gets the focus at once.
    void readDirectory(std::string_view pattern);
    const std::vector<SearchRec>& entries() const { return entries_; }

  private:
    std::vector<SearchRec> entries_;
};

}  // namespace tv
