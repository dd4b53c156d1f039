#include "roster/roster_window.h"

#include <memory>

#include "roster/roster_viewer.h"
#include "text/cp852.h"
#include "tv/views/scroll_bar.h"

namespace roster {

using namespace text::literals;

namespace {
// Spelt with a plain Z, as the users know the window.
constexpr std::string_view kRosterTitle = "LISTA DYZURÓW"_cp;
}  // namespace

RosterWindow::RosterWindow(const tv::Rect& bounds, short aNumber)
    : tv::Window(bounds, kRosterTitle, aNumber) {
    tv::Rect interior = getExtent();
    interior.grow(-1, -1);
    tv::ScrollBar* bar = standardScrollBar(tv::sbVertical | tv::sbHandleKeyboard);
    viewer = insert(std::make_unique<RosterViewer>(interior, 1, bar));
    // The list fills the window whatever size the screen gives it.
    viewer->growMode = tv::gfGrowHiX | tv::gfGrowHiY;
}

}  // namespace roster
