#include "pharmacies/pharmacy_window.h"

#include <memory>

#include "pharmacies/pharmacy_list_viewer.h"
#include "tv/views/scroll_bar.h"

namespace pharmacies {

namespace {
constexpr std::string_view kTitle = "APTEKI";
}  // namespace

PharmacyWindow::PharmacyWindow(const tv::Rect& bounds, short aNumber) : tv::Window(bounds, kTitle, aNumber) {
    palette = tv::wpBlueWindow;
    tv::ScrollBar* bar = standardScrollBar(tv::sbVertical | tv::sbHandleKeyboard);
    tv::Rect interior = getExtent();
    interior.grow(-1, -1);
    viewer = insert(std::make_unique<PharmacyListViewer>(interior, bar));
    // The list fills the window whatever size the screen gives it.
    viewer->growMode = tv::gfGrowHiX | tv::gfGrowHiY;
}

}  // namespace pharmacies
