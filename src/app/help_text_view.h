#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tv/views/scroller.h"

namespace app {

// The folders searched for help pages after the current directory: the installed data folder, then the
// build's own help folder. Tests replace the list.
std::vector<std::string>& helpPageFolders();

// The path of a help page: the bare name when it is in the current directory, else the first folder
// that has it; the bare name again when none has it (opening it then fails).
std::string locateHelpPage(std::string_view fileName);

// One help page: its lines as the file holds them, drawn from their first character and cut at the
// view's edge. It reads the file when it is built.
class HelpTextView : public tv::Scroller {
  public:
    static constexpr int kLineSlots = 256;
    // Narrower than the view, so the text never scrolls sideways.
    static constexpr int kContentWidth = 45;

    // fileName is a bare page name such as "dyz0A.hlp". A page that cannot be read is reported in an
    // error box and leaves the view empty.
    HelpTextView(const tv::Rect& bounds, tv::ScrollBar* hScrollBar, tv::ScrollBar* vScrollBar,
                 std::string_view fileName);

    void draw() override;

    // Scrolls so that the first line that reads exactly `line` (code page 852) is the top row; a page
    // without such a line stays at its start.
    void scrollToLine(std::string_view line);

    // Slot n holds line n + 1 of the page; an empty line leaves its slot empty. Lines past the last
    // slot are not kept.
    std::array<std::optional<std::string>, kLineSlots> HelpPageLines;
};

}  // namespace app
